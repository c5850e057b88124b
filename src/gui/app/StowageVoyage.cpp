// The voyage table: adding, showing, updating and removing products.
#include "app/Application.h"
#include "app/Stowageprog.h"
#include "common/NumberText.h"
#include "planning/TankGrid.h"
#include "planning/VolumeCorrection.h"
#include "products/CargoFile.h"
#include "ui_CargoFile.h"
#include "ui_Stowage.h"

#include <cmath>

namespace {

// Adds, shows, updates and removes the products of the voyage table, and keeps the product fields,
// the table widget and the tank grid in step with it. The selector's scroll bar value is the row
// of the selected product; it can stand one past the last, so the methods check it before
// indexing. addItem takes a product from the product details, setItem1 copies a row into the
// fields, and save compares those fields with the row to find what was edited. Whatever changes a
// quantity by hand also frees the product's tanks, as they were chosen for the old volume.
const QString SendTitle = QStringLiteral("Product Details - Send to Stowage");
const QString UpdateTitle = QStringLiteral("Brinewell - Update");
const QString SelectText = QStringLiteral("<p>Please select a Product in the Product Table<p>");

QString notANumber(const QString& field, const QString& text, const QString& example)
{
    // The typed text is escaped because the notice is rich text. All three places are filled by
    // one arg call, so a %1 within the typed text stays as typed.
    return QStringLiteral(
               "<p>The %1 field does not hold a number: '%2'.<p><p>Please write it with a point as "
               "the decimal separator, for example %3.<p>")
        .arg(field, text.toHtmlEscaped(), example);
}

QString noVolume(const QString& field)
{
    return QStringLiteral(
               "<p>The %1 of the Product gives no volume at loading temperature.<p><p>Please correct "
               "it in the 'Insert Quantities and Ports here'-Box or in the data sheet.<p>")
        .arg(field);
}

QString notUpdated(const QString& field, const QString& text)
{
    return QStringLiteral("<p>The %1 field does not hold a number: '%2'.<p><p>Nothing was updated.<p>")
        .arg(field, text.toHtmlEscaped());
}

} // namespace

// Appends the product described in the cargo window. All checks come before the append, so a
// refused product leaves the table unchanged.
void Stowageprog::addItem()
{
    CargoFile* carg = m_app.carg();
    const Ui::CargoFile& cf = carg->form();
    Prompter& prompter = m_app.prompter();
    VoyageTable& table = m_app.state().table;

    const QString name = cf.productlineEdit->text();
    const QString tons = cf.tonslineEdit->text();
    const QString temperature = cf.templineEdit->text();
    const QString density15 = cf.densitylineEdit->text();
    // An empty density is not caught here; it has to pass the number check below.
    if (name.isEmpty() || tons.isEmpty() || temperature.isEmpty()) {
        prompter.inform(
            carg, SendTitle,
            QStringLiteral("<p>Please insert the minimum requrements to be Send to Stowage.<p><p>These "
                           "are one Selected Product from Product Details and state the Tons and "
                           "Temperature of the Product in the 'Insert Quantities and Ports "
                           "here'-Box.<p>"));
        return;
    }

    // The volume correction needs numbers and must give a volume; a product
    // without one could never be stowed.
    const auto t = numtext::toDouble(tons);
    const auto temp = numtext::toDouble(temperature);
    const auto d15 = numtext::toDouble(density15);
    if (!t) {
        prompter.inform(carg, SendTitle, notANumber(QStringLiteral("Tons"), tons, QStringLiteral("1500.5")));
        return;
    }
    if (!temp) {
        prompter.inform(carg, SendTitle,
                        notANumber(QStringLiteral("Temperature"), temperature, QStringLiteral("15.5")));
        return;
    }
    if (!d15) {
        prompter.inform(carg, SendTitle,
                        notANumber(QStringLiteral("Density/15°(Air)"), density15, QStringLiteral("0.85")));
        return;
    }
    const VolumeCorrection corrected = correctVolume(*t, *d15, *temp);
    if (!corrected.hasVolume()) {
        // Picks the field to blame from the volume at 15 degrees: exactly 0 points to the tons, an
        // infinite or undefined one to the density. If that volume is usable, only the temperature
        // remains.
        const QString field = corrected.vol15 == 0.0            ? QStringLiteral("Tons")
                              : !std::isfinite(corrected.vol15) ? QStringLiteral("Density/15°(Air)")
                                                                : QStringLiteral("Temperature");
        prompter.inform(carg, SendTitle, noVolume(field));
        return;
    }

    // One row of the product table per cargo tank: a product beyond them
    // could be neither selected nor stowed.
    const int rows = m_ui->tableWidget->rowCount();
    if (table.size() >= rows) {
        prompter.inform(
            carg, SendTitle,
            QStringLiteral("<p>The Product Table is full: it has one row per cargo tank of the Ship, "
                           "%1 in all.<p><p>Please remove a Product before sending another one.<p>")
                .arg(rows));
        return;
    }

    m_app.beep();

    // Volume and actual density are not set here; the loop below computes them for the new row
    // along with the others.
    ProductRow product;
    product.product = name;
    product.tons = tons;
    product.load_port = cf.loadlineEdit->text();
    product.disch_port = cf.dischlineEdit->text();
    product.temperature = temperature;
    product.imo = cf.imolineEdit->text();
    product.un = cf.unlineEdit->text();
    product.marpol = cf.marpollineEdit->text();
    product.vapour = cf.vapourlineEdit->text();
    product.mac = cf.maclineEdit->text();
    product.solubility = cf.solublelineEdit->text();
    product.clause = cf.clauslineEdit->text();
    product.fn_nr = cf.fnlineEdit->text();
    product.density15 = density15;
    table.append(product);

    m_ui->verticalScrollBar->setMaximum(table.size());

    // Every product is computed again from its tonnes, so a corrected volume
    // or density goes back to the computed one.
    for (int i = 0; i < table.size(); ++i) {
        ProductRow& p = table[i];
        setNameCell(i, p);
        const auto pt = fieldNumber(p.tons);
        // The density is plain text, whereas tons and temperature can hold a number or text and go
        // through fieldNumber.
        const auto pd = numtext::toDouble(p.density15);
        const auto ptemp = fieldNumber(p.temperature);
        if (pt && pd && ptemp) {
            const VolumeCorrection c = correctVolume(*pt, *pd, *ptemp);
            if (c.hasVolume()) {
                // Each computed row overwrites this field, so after the loop it shows the density
                // of the last product that gave a volume.
                m_ui->actuallineEdit->setText(c.densityText());
                p.actual_density = c.densityText();
                p.volume = c.volumeText();
            }
        }
        // A product of a voyage file whose figures are no numbers keeps its
        // stored volume and density.
        setCell(i, 1, fieldText(p.tons));
        setCell(i, 2, fieldText(p.volume));
        setCell(i, 6, p.load_port);
        setCell(i, 7, p.disch_port);
    }

    // Qt signals a change only if the selector stood on another row.
    m_ui->verticalScrollBar->setValue(0);
}

// Shows one product in the fields. A row outside the table, such as the selector's place past the
// last product, leaves them as they are.
void Stowageprog::setItem1(int row)
{
    VoyageTable& table = m_app.state().table;
    if (row < 0 || row >= table.size())
        return;
    ProductRow& p = table[row];
    // An empty temperature becomes 0 in the voyage table itself, not just on screen.
    if (fieldText(p.temperature).isEmpty())
        p.temperature = 0.0;

    Ui::Stowage& ui = *m_ui;
    // save takes a field that differs from the row for an edit, so each field it compares must get
    // exactly the stored text.
    ui.productlineEdit->setText(p.product);
    ui.tonlineEdit->setText(fieldText(p.tons));
    ui.actuallineEdit->setText(p.actual_density);
    ui.minlineEdit->setText(fieldText(p.volume));
    ui.slacklineEdit->setText(p.slack_tanks.join(QStringLiteral(" - ")));
    ui.donlineEdit->setText(p.not_in_tanks.join(QStringLiteral(" - ")));
    ui.loadlineEdit->setText(p.load_port);
    ui.dischlineEdit->setText(p.disch_port);
    ui.templineEdit->setText(fieldText(p.temperature));
    ui.imolineEdit->setText(p.imo);
    ui.unlineEdit->setText(p.un);
    ui.marpollineEdit->setText(p.marpol);
    ui.vapourlineEdit->setText(p.vapour);
    ui.maclineEdit->setText(p.mac);
    ui.sollineEdit->setText(p.solubility);
    ui.clauselineEdit->setText(p.clause);
    ui.fnlineEdit->setText(p.fn_nr);
    ui.bllineEdit->setText(p.bl);

    writeProductColumns(row, p);
}

// Moves the selector to the clicked table row. A click on an empty row further down ends at the
// selector's maximum: with 3 products, row 8 becomes 3, which selects none.
void Stowageprog::setItem2(const QModelIndex& index)
{
    const int row = index.row();
    m_ui->verticalScrollBar->setValue(row); // clamped to the selector's range
    const VoyageTable& table = m_app.state().table;
    // The row is checked again, since the table widget has more rows than there are products.
    if (row >= 0 && row < table.size() && table.at(row).colour)
        setNameCell(row, table.at(row));
}

// Writes the texts of the product's tanks anew after a port change. They come from the fields on
// screen, so the product has to be the selected one.
void Stowageprog::redrawPorts(const ProductRow& product)
{
    for (const QString& tank : product.tanks) {
        m_grid->textReset(tank);
        m_grid->productLines(tank, m_ui->productlineEdit->text(), m_ui->loadlineEdit->text(),
                             m_ui->dischlineEdit->text());
        m_grid->sideAlign(tank);
    }
    // The slack lines are written again after the loop above has reset the text of the tanks.
    for (const QString& tank : product.slack_tanks) {
        m_grid->slackLine(tank);
        m_grid->sideAlign(tank);
    }
}

// Frees the product completely, the list of forbidden tanks included. The two fields emptied at
// the end belong to the selected product, so it must be the one passed.
void Stowageprog::clearStowage(ProductRow& product)
{
    product.tank_volumes.clear();
    // The cells are reset while the list still names them.
    for (const QString& tank : std::as_const(product.tanks))
        m_grid->cellReset(tank);
    product.tanks.clear();
    product.slack_tanks.clear();
    product.not_in_tanks.clear();
    product.slack.clear();
    m_ui->slacklineEdit->clear();
    m_ui->donlineEdit->clear();
}

void Stowageprog::recordExperienceFactor(int row)
{
    Q_UNUSED(row);
}

// Stores what was edited in the fields, after a confirmation. Ports, clause, footnote number and
// BL are taken as typed; tonnes, density and volume depend on each other, so a change of one
// recomputes another.
void Stowageprog::save()
{
    Ui::Stowage& ui = *m_ui;
    Prompter& prompter = m_app.prompter();
    if (ui.productlineEdit->text().isEmpty()) {
        prompter.inform(this, QStringLiteral("Brinewell - Save"), SelectText);
        return;
    }
    if (!prompter.askCritical(this, UpdateTitle,
                              QStringLiteral("<p>Update the details of the selected Product?<p>")))
        return;
    VoyageTable& table = m_app.state().table;
    const int row = ui.verticalScrollBar->value();
    // The selector can stand past the last product while the fields still show one.
    if (row < 0 || row >= table.size())
        return;
    ProductRow& p = table[row];

    // One kind of change per click, the first difference in this order.
    if (p.load_port != ui.loadlineEdit->text()) {
        p.load_port = ui.loadlineEdit->text();
        redrawPorts(p);
    } else if (p.disch_port != ui.dischlineEdit->text()) {
        p.disch_port = ui.dischlineEdit->text();
        redrawPorts(p);
    } else if (p.clause != ui.clauselineEdit->text()) {
        p.clause = ui.clauselineEdit->text();
    } else if (p.fn_nr != ui.fnlineEdit->text()) {
        p.fn_nr = ui.fnlineEdit->text();
    } else if (p.bl != ui.bllineEdit->text()) {
        p.bl = ui.bllineEdit->text();
        recordExperienceFactor(row);
    } else if (fieldText(p.tons) != ui.tonlineEdit->text() || p.actual_density != ui.actuallineEdit->text()) {
        // New tonnes or density: the volume follows.
        const QString tons = ui.tonlineEdit->text();
        const QString density = ui.actuallineEdit->text();
        const auto t = numtext::toDouble(tons);
        const auto d = numtext::toDouble(density);
        if (!t) {
            prompter.inform(this, UpdateTitle, notUpdated(QStringLiteral("Ton"), tons));
            return;
        }
        // Zero is refused as well, because the tonnes are divided by the density. Both checks come
        // before the first assignment, so a refusal leaves the product as it was.
        if (!d || *d == 0.0) {
            prompter.inform(this, UpdateTitle, notUpdated(QStringLiteral("Actual Dens"), density));
            return;
        }
        p.tons = tons;
        p.actual_density = density;
        clearStowage(p);
        // 1500 tonnes at a density of 0.85 give 1764.70588, kept as 1764.7.
        p.volume = numtext::round(*t / *d, 1);
        // The field gets the stored text back; otherwise the next click would take the old volume
        // for an edit and compute the tonnes from it.
        ui.minlineEdit->setText(fieldText(p.volume));
        setCell(row, 2, fieldText(p.volume));
    } else if (fieldText(p.volume) != ui.minlineEdit->text()) {
        // A new volume with the same tonnes and density: the tonnes follow.
        const QString volume = ui.minlineEdit->text();
        const QString density = ui.actuallineEdit->text();
        const auto v = numtext::toDouble(volume);
        const auto d = numtext::toDouble(density);
        if (!v) {
            prompter.inform(this, UpdateTitle, notUpdated(QStringLiteral("Volume"), volume));
            return;
        }
        // Zero passes here, as the density only multiplies.
        if (!d) {
            prompter.inform(this, UpdateTitle, notUpdated(QStringLiteral("Actual Dens"), density));
            return;
        }
        p.actual_density = density;
        p.volume = volume;
        clearStowage(p);
        // The reverse of the division above: 1764.7 at 0.85 is 1499.995, which rounds to 1500.
        p.tons = numtext::round(*v * *d, 1);
        // Keeps field and row equal, so that the next click does not find changed tonnes.
        ui.tonlineEdit->setText(fieldText(p.tons));
        setCell(row, 1, fieldText(p.tons));
        setCell(row, 2, fieldText(p.volume));
    }
}

// Removes the product the selector stands on, after a confirmation. The current row of the table
// widget is only tested for lying beyond the products; it does not choose what is removed.
void Stowageprog::deleteCargo()
{
    Ui::Stowage& ui = *m_ui;
    VoyageState& state = m_app.state();
    VoyageTable& table = state.table;
    const int row = ui.verticalScrollBar->value();
    if (table.isEmpty() || ui.tableWidget->currentRow() >= table.size() ||
        ui.productlineEdit->text().isEmpty()) {
        m_app.prompter().inform(this, QStringLiteral("Brinewell - Remove Product "), SelectText);
        return;
    }
    if (row < 0 || row >= table.size())
        return;
    if (!m_app.prompter().askCritical(this, QStringLiteral("Brinewell - Remove Product"),
                                      QStringLiteral("<p>Remove %1 from the Product Table?<p>")
                                          .arg(table.at(row).product.toHtmlEscaped())))
        return;

    // Must precede removeAt, since the list of tanks to reset goes with the row.
    for (const QString& tank : std::as_const(table[row].tanks))
        m_grid->cellReset(tank);
    table.removeAt(row);
    // The rows after it move up; an empty row at the end keeps one row per
    // cargo tank, so the table still takes as many products as the ship has tanks.
    ui.tableWidget->removeRow(row);
    ui.tableWidget->setRowCount(state.tanks1.size());
    // Qt pulls the selector back if it stood beyond the new maximum. After removing the last of 3
    // products it stays at 2, which is now one past the end.
    ui.verticalScrollBar->setMaximum(table.size());

    if (table.isEmpty()) {
        clearCargoDetails();
        // Going through zero rows discards the cells still filled; the next line brings back empty
        // ones, one row per tank.
        ui.tableWidget->setRowCount(0);
        ui.tableWidget->setRowCount(state.tanks1.size());
        // With no product left the range is 0 to 1, not the table size of 0.
        ui.verticalScrollBar->setMaximum(1);
        ui.verticalScrollBar->setValue(0);
    }
}

// Empties the voyage but keeps the ship and its grid. open_file calls it just before putting the
// loaded table in place, so nothing of the old voyage shows through.
void Stowageprog::new_file()
{
    VoyageState& state = m_app.state();
    state.table.clear();
    clearCargoDetails();
    m_ui->tableWidget->setRowCount(0);
    m_ui->tableWidget->setRowCount(state.tanks1.size());
    // Goes through all tanks of the ship, because the table that knew the occupied ones is already
    // empty.
    for (const QString& tank : std::as_const(state.tanks1))
        m_grid->cellReset(tank);
}
