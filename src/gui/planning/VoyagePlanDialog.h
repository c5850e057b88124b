#pragma once

#include "core/voyageplan/VoyagePlanner.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <memory>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QThread;

// "Plan Voyage": the plan's limits, the planning itself off the GUI thread
// with a busy indicator, and the proposal, shown before anything changes.
// It holds no rules: the main window gives it the problem to plan and
// applies an accepted plan.
class VoyagePlanDialog : public QDialog
{
    Q_OBJECT

public:
    explicit VoyagePlanDialog(QWidget* parent = nullptr);
    ~VoyagePlanDialog() override;

    // The limits page with these values and what the conditions count.
    void showLimits(const voyageplan::Limits& limits, const QString& description);
    voyageplan::Limits limits() const;

    // Plans `problem` on a worker thread; the proposal follows.
    void plan(const voyageplan::Problem& problem);
    // The problem could not be formed: the reason on the limits page.
    void showError(const QString& text);
    bool planning() const { return m_running; }

signals:
    void planRequested(const voyageplan::Limits& limits);
    void planAccepted(const QList<voyageplan::ProductPlan>& plan);

private:
    void showOutcome(const voyageplan::Outcome& outcome);
    void cancelPlanning();

    QStackedWidget* m_pages = nullptr;
    // Limits page.
    QDoubleSpinBox* m_fill = nullptr;
    QDoubleSpinBox* m_trimMin = nullptr;
    QDoubleSpinBox* m_trimMax = nullptr;
    QDoubleSpinBox* m_list = nullptr;
    QSpinBox* m_seconds = nullptr;
    QCheckBox* m_keep = nullptr;
    QCheckBox* m_eachPort = nullptr;
    QCheckBox* m_pairs = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_error = nullptr;
    // Busy page.
    QProgressBar* m_busy = nullptr;
    // Proposal page.
    QLabel* m_summary = nullptr;
    QTableWidget* m_products = nullptr;
    QTableWidget* m_conditions = nullptr;
    QLabel* m_reasons = nullptr;
    QPushButton* m_accept = nullptr;

    bool m_running = false;
    quint64 m_run = 0; // the planning whose result is awaited; a cancelled one is ignored
    QList<voyageplan::ProductPlan> m_plan;
    // Planning threads still running (a cancelled one runs to its time limit).
    QList<QPointer<QThread>> m_workers;
};
