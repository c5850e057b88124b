#pragma once

#include "core/condition/ConditionPicture.h"

#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DataRoot;
namespace condition {
class ConditionModel;
}
class Prompter;
class QTableWidget;
struct VoyageState;
namespace Ui {
class Trim;
}

// The trim window: the loading table of every weight on board (cargo as
// planned, ballast, bunkers, stores and the empty ship), the weight summary
// per group and the particulars panel with displacement, drafts, trim, list
// and free deadweight. The officer sets ballast and bunker volumes by
// clicking, typing or "Get Bunkers" and picks the density of the sea water;
// every change is recalculated at once. Created once at start-up; closing
// only hides it.
//
// The loading table and its calculation are the condition model's: the
// window shows the model's rows and results and forwards the officer's
// edits to it. It reads the voyage table and the tank lists of the voyage
// state when the loading table is built, leaves the result of every
// complete calculation there (for the stowage plan) and keeps the
// loading-table bookkeeping (`tablenames`, `counterct`, `counterballast`) up
// to date.
class Trim : public QMainWindow
{
    Q_OBJECT

public:
    Trim(VoyageState& state, condition::ConditionModel& model, const DataRoot& paths, Prompter& prompter,
         std::function<QString()> currentShip, std::function<void(const QString&)> openFile,
         QWidget* parent = nullptr);
    ~Trim() override;

    // Rebuilds the loading table and the weight summary for the current
    // ship and voyage, then calculates.
    void setTanks();
    // Weights, moments, group totals and the ship's condition from the
    // loading table as it stands (volumes typed into it taken first).
    void calculate();
    // "Get Bunkers": the last recorded bunker figures into the bunker rows,
    // after the officer confirms their date.
    void gethistory();
    // A click on an enabled volume cell empties the tank.
    void setEmpty(int row, int column);
    // A double click on an enabled volume cell fills the tank to 100 %.
    void setFull(int row, int column);
    // "Print": the trim calculation workbook, opened once written.
    void printTable();
    // The help box.
    void clicked();

private:
    void connectSignals();
    void styleTable(QTableWidget* table);
    void clearTables();
    void applyEditability();
    void setCell(QTableWidget* table, int row, int column, const QString& text);
    // The loading table belongs to the ship chosen now; tells the officer when not.
    bool belongsToCurrentShip();
    // Volumes typed into the table go to the model; those it refuses go back
    // to the model's figure. Returns the notice paragraphs.
    QStringList takeTypedVolumes();
    // The model's rows, totals and result into the tables and the panel,
    // with the notices the calculation calls for.
    void showCalculation();
    // A notice, left out when it repeats the last one unchanged.
    void noticeOnce(const QString& title, const QString& text);
    void queueCalculation();
    // The ship's depth, breadth and tank capacities for the picture, once
    // per opening.
    void readPictureShip();
    // The condition drawn from the model's last calculation; its warnings
    // kept for the panel.
    void showPicture();
    // The warnings after the panel's lines, in red.
    void appendWarnings();

    VoyageState& m_state;
    condition::ConditionModel& m_model;
    const DataRoot& m_paths;
    Prompter& m_prompter;
    std::function<QString()> m_currentShip;
    std::function<void(const QString&)> m_openFile;
    std::unique_ptr<Ui::Trim> m_ui;

    QString m_ship; // the ship the loading table was built for
    bool m_built = false;
    bool m_calculationQueued = false;
    QSet<QString> m_reportedData; // figures of the ship's data already reported
    QString m_lastNotice;
    condition::PictureShip m_pictureShip;
    QStringList m_warnings;   // the condition's warnings, after the panel's lines
    QStringList m_panelNotes; // lines after the particulars: what the loading table made of the voyage
};
