#include "gui/planning/VoyagePlanDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

QDoubleSpinBox* spin(const QString& name, double low, double high, double step, int decimals,
                     const QString& suffix)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setDecimals(decimals);
    box->setSuffix(suffix);
    return box;
}

QPushButton* button(const QString& name, const QString& text)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QTableWidget* table(const QString& name, const QStringList& headers)
{
    auto* t = new QTableWidget;
    t->setObjectName(name);
    t->setColumnCount(int(headers.size()));
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Figures to the right, the texts (columns `words`) to the left.
void setRow(QTableWidget* t, int row, const QStringList& texts, const QList<int>& words)
{
    for (int c = 0; c < texts.size(); ++c) {
        auto* item = new QTableWidgetItem(texts.at(c));
        item->setTextAlignment(words.contains(c) ? Qt::AlignLeft | Qt::AlignVCenter
                                                 : Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(row, c, item);
    }
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

VoyagePlanDialog::VoyagePlanDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VoyagePlan"));
    setWindowTitle(QStringLiteral("Brinewell - Plan Voyage"));
    resize(820, 560);
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("pagesStackedWidget"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(m_pages);

    // Limits.
    auto* limitsPage = new QWidget;
    auto* limitsLayout = new QVBoxLayout(limitsPage);
    auto* group = new QGroupBox(QStringLiteral("Limits of the plan"));
    auto* form = new QFormLayout(group);
    m_fill = spin(QStringLiteral("filldoubleSpinBox"), 50, 100, 0.5, 1, QStringLiteral(" %"));
    m_trimMin = spin(QStringLiteral("trimmindoubleSpinBox"), -10, 10, 0.1, 2, QStringLiteral(" m"));
    m_trimMax = spin(QStringLiteral("trimmaxdoubleSpinBox"), -10, 10, 0.1, 2, QStringLiteral(" m"));
    m_list = spin(QStringLiteral("listdoubleSpinBox"), 0, 30, 0.1, 1, QStringLiteral(" °"));
    m_seconds = new QSpinBox;
    m_seconds->setObjectName(QStringLiteral("secondsspinBox"));
    m_seconds->setRange(1, 600);
    m_seconds->setSuffix(QStringLiteral(" s"));
    m_keep = new QCheckBox(QStringLiteral("Keep the tanks already assigned"));
    m_keep->setObjectName(QStringLiteral("keepcheckBox"));
    m_eachPort = new QCheckBox(QStringLiteral("Check the condition after each discharge port"));
    m_eachPort->setObjectName(QStringLiteral("portscheckBox"));
    m_pairs = new QCheckBox(QStringLiteral("Prefer port/starboard pairs"));
    m_pairs->setObjectName(QStringLiteral("pairscheckBox"));
    auto* trimRow = new QHBoxLayout;
    trimRow->addWidget(m_trimMin);
    trimRow->addWidget(new QLabel(QStringLiteral("to")));
    trimRow->addWidget(m_trimMax);
    trimRow->addWidget(new QLabel(QStringLiteral("(by the stern positive)")));
    trimRow->addStretch();
    form->addRow(QStringLiteral("Fill percentage"), m_fill);
    form->addRow(QStringLiteral("Trim at departure"), trimRow);
    form->addRow(QStringLiteral("Largest list"), m_list);
    form->addRow(QStringLiteral("Time limit"), m_seconds);
    form->addRow(m_keep);
    form->addRow(m_eachPort);
    form->addRow(m_pairs);
    limitsLayout->addWidget(group);
    m_description = new QLabel;
    m_description->setObjectName(QStringLiteral("descriptionLabel"));
    m_description->setWordWrap(true);
    m_description->setTextFormat(Qt::RichText);
    limitsLayout->addWidget(m_description);
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("errorLabel"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: rgb(190, 30, 30);"));
    limitsLayout->addWidget(m_error);
    limitsLayout->addStretch();
    auto* limitsButtons = new QHBoxLayout;
    limitsButtons->addStretch();
    QPushButton* planButton = button(QStringLiteral("planpushButton"), QStringLiteral("Plan"));
    planButton->setDefault(true);
    QPushButton* closeButton = button(QStringLiteral("closepushButton"), QStringLiteral("Cancel"));
    limitsButtons->addWidget(planButton);
    limitsButtons->addWidget(closeButton);
    limitsLayout->addLayout(limitsButtons);
    m_pages->addWidget(limitsPage);

    // Busy.
    auto* busyPage = new QWidget;
    auto* busyLayout = new QVBoxLayout(busyPage);
    busyLayout->addStretch();
    busyLayout->addWidget(new QLabel(QStringLiteral("Planning the voyage...")), 0, Qt::AlignHCenter);
    m_busy = new QProgressBar;
    m_busy->setObjectName(QStringLiteral("busyprogressBar"));
    m_busy->setRange(0, 0);
    busyLayout->addWidget(m_busy);
    QPushButton* cancelPlan = button(QStringLiteral("cancelplanpushButton"), QStringLiteral("Cancel"));
    busyLayout->addWidget(cancelPlan, 0, Qt::AlignHCenter);
    busyLayout->addStretch();
    m_pages->addWidget(busyPage);

    // Proposal.
    auto* proposalPage = new QWidget;
    auto* proposalLayout = new QVBoxLayout(proposalPage);
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("summaryLabel"));
    m_summary->setWordWrap(true);
    proposalLayout->addWidget(m_summary);
    m_products = table(QStringLiteral("productstableWidget"),
                       {QStringLiteral("Product"), QStringLiteral("Volume m³"), QStringLiteral("Offered m³"),
                        QStringLiteral("Slack m³"), QStringLiteral("Slack Tank"), QStringLiteral("Tanks")});
    proposalLayout->addWidget(m_products, 3);
    m_conditions = table(QStringLiteral("conditionstableWidget"),
                         {QStringLiteral("Condition"), QStringLiteral("Draft Fwd m"),
                          QStringLiteral("Draft Aft m"), QStringLiteral("Trim m"), QStringLiteral("List °"),
                          QStringLiteral("Free DWT t"), QStringLiteral("Limits")});
    proposalLayout->addWidget(m_conditions, 2);
    m_reasons = new QLabel;
    m_reasons->setObjectName(QStringLiteral("reasonsLabel"));
    m_reasons->setWordWrap(true);
    m_reasons->setTextFormat(Qt::RichText);
    proposalLayout->addWidget(m_reasons);
    auto* proposalButtons = new QHBoxLayout;
    QPushButton* back = button(QStringLiteral("backpushButton"), QStringLiteral("Change Limits"));
    proposalButtons->addWidget(back);
    proposalButtons->addStretch();
    m_accept = button(QStringLiteral("acceptpushButton"), QStringLiteral("Accept"));
    m_accept->setStyleSheet(QStringLiteral("background-color: rgb(27, 198, 244);"));
    QPushButton* cancel = button(QStringLiteral("cancelpushButton"), QStringLiteral("Cancel"));
    proposalButtons->addWidget(m_accept);
    proposalButtons->addWidget(cancel);
    proposalLayout->addLayout(proposalButtons);
    m_pages->addWidget(proposalPage);

    connect(planButton, &QPushButton::clicked, this, [this] {
        m_error->clear();
        emit planRequested(limits());
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancelPlan, &QPushButton::clicked, this, &VoyagePlanDialog::cancelPlanning);
    connect(back, &QPushButton::clicked, this, [this] { m_pages->setCurrentIndex(0); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_accept, &QPushButton::clicked, this, [this] {
        const QList<voyageplan::ProductPlan> plan = m_plan;
        accept();
        emit planAccepted(plan);
    });
}

VoyagePlanDialog::~VoyagePlanDialog()
{
    // The solver cannot be interrupted: wait for it (at most its time limit),
    // so no thread outlives the window that started it.
    for (const QPointer<QThread>& worker : std::as_const(m_workers)) {
        if (worker)
            worker->wait();
    }
}

void VoyagePlanDialog::showLimits(const voyageplan::Limits& l, const QString& description)
{
    m_fill->setValue(l.fill);
    m_trimMin->setValue(l.trimMin);
    m_trimMax->setValue(l.trimMax);
    m_list->setValue(l.maxList);
    m_seconds->setValue(int(l.timeLimit));
    m_keep->setChecked(l.keepAssigned);
    m_eachPort->setChecked(l.checkEachPort);
    m_pairs->setChecked(l.preferPairs);
    m_description->setText(description);
    m_error->clear();
    m_pages->setCurrentIndex(0);
}

voyageplan::Limits VoyagePlanDialog::limits() const
{
    voyageplan::Limits l;
    l.fill = m_fill->value();
    l.trimMin = m_trimMin->value();
    l.trimMax = m_trimMax->value();
    l.maxList = m_list->value();
    l.timeLimit = m_seconds->value();
    l.keepAssigned = m_keep->isChecked();
    l.checkEachPort = m_eachPort->isChecked();
    l.preferPairs = m_pairs->isChecked();
    return l;
}

void VoyagePlanDialog::showError(const QString& text)
{
    m_error->setText(text);
    m_pages->setCurrentIndex(0);
}

void VoyagePlanDialog::plan(const voyageplan::Problem& problem)
{
    const quint64 run = ++m_run;
    m_running = true;
    m_pages->setCurrentIndex(1);
    // The worker owns a copy of the problem; its result comes back through
    // the event loop, and is dropped when the dialog is gone or the run was
    // cancelled. The thread deletes itself when done.
    QPointer<VoyagePlanDialog> self(this);
    QThread* worker = QThread::create([problem, run, self] {
        const voyageplan::Outcome outcome = voyageplan::plan(problem);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [outcome, run, self] {
                if (self && self->m_running && self->m_run == run)
                    self->showOutcome(outcome);
            },
            Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_workers.removeAll(nullptr);
    m_workers.append(worker);
    worker->start();
}

void VoyagePlanDialog::cancelPlanning()
{
    // The solver stops at its time limit; its result is not awaited any more.
    m_running = false;
    ++m_run;
    m_pages->setCurrentIndex(0);
}

void VoyagePlanDialog::showOutcome(const voyageplan::Outcome& outcome)
{
    m_running = false;
    m_plan = outcome.planned ? outcome.products : QList<voyageplan::ProductPlan>();
    if (outcome.planned) {
        m_summary->setText(
            outcome.proven
                ? QStringLiteral("Total slack %1 m³, the least possible (proven in %2 s).")
                      .arg(fixed(outcome.totalSlack, 1), fixed(outcome.seconds, 1))
                : QStringLiteral(
                      "Total slack %1 m³, within %2 m³ of the least possible (not proven in %3 s).")
                      .arg(fixed(outcome.totalSlack, 1), fixed(outcome.totalSlack - outcome.leastPossible, 1),
                           fixed(outcome.seconds, 1)));
    } else {
        m_summary->setText(QStringLiteral("No plan meets the limits."));
    }
    m_products->setRowCount(int(outcome.products.size()));
    for (int r = 0; r < outcome.products.size(); ++r) {
        const voyageplan::ProductPlan& p = outcome.products.at(r);
        setRow(m_products, r,
               {p.product, fixed(p.offered - p.slack, 1), fixed(p.offered, 1), fixed(p.slack, 1), p.slackTank,
                p.tanks.join(QStringLiteral(" - "))},
               {0, 4, 5});
    }
    m_conditions->setRowCount(int(outcome.conditions.size()));
    for (int r = 0; r < outcome.conditions.size(); ++r) {
        const voyageplan::ConditionFigures& c = outcome.conditions.at(r);
        setRow(m_conditions, r,
               {c.label, fixed(c.foreDraft, 2), fixed(c.aftDraft, 2), fixed(c.trim, 2), fixed(c.list, 1),
                fixed(c.freeDeadweight, 1),
                c.withinLimits ? QStringLiteral("within") : QStringLiteral("outside")},
               {0, 6});
    }
    m_products->resizeColumnsToContents();
    m_conditions->resizeColumnsToContents();
    QString reasons;
    for (const QString& message : outcome.reasons + outcome.notes) {
        for (const QString& paragraph : message.split(QChar::ParagraphSeparator))
            reasons += QStringLiteral("<p>") + paragraph.toHtmlEscaped() + QStringLiteral("</p>");
    }
    m_reasons->setText(reasons);
    m_accept->setEnabled(outcome.planned);
    m_pages->setCurrentIndex(2);
}
