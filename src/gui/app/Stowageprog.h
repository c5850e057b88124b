#pragma once

#include "planning/CombinationSearch.h"
#include "planning/ProductRow.h"

#include <QMainWindow>
#include <memory>

class Application;
class TankGrid;
class QModelIndex;
namespace Ui {
class Stowage;
}

// The main window: product table, cargo details and the tank grid. Its
// operations are split over several files by subject: the shell (this
// file's .cpp), the grid repaint rules (StowageGrid.cpp), the voyage table
// (StowageVoyage.cpp), manual stowage (StowageClicks.cpp), the combination
// search (StowageSearch.cpp) and the voyage files (StowageFiles.cpp).
class Stowageprog : public QMainWindow
{
    Q_OBJECT

public:
    explicit Stowageprog(Application& app, QWidget* parent = nullptr);
    ~Stowageprog() override;

    Ui::Stowage& form() { return *m_ui; }
    TankGrid& grid() { return *m_grid; }
    // The ship chosen in the ship list ("" when there is none).
    QString currentShip() const;

    // Shell
    void changeship();
    void deletelater1();
    void deletelater2();
    void about();

    // Tank grid
    void create();
    void toolTip();
    void setData();
    void painterI();
    void painterII();
    void painterIII();
    void updatetable();

    // Voyage table
    void addItem();
    void setItem1(int row);
    void setItem2(const QModelIndex& index);
    void save();
    void deleteCargo();
    void new_file();

    // Manual stowage
    void handle_click(const QString& name);

    // Combination search
    void startsearch();
    void plussearch();
    void minsearch();
    void stopsearch();

    // Voyage files and rotation
    void open_file();
    void save_file();
    void delete_file();
    void setRotation();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void connectSignals();
    // Draws a colour for the product when it has none.
    void ensureColour(ProductRow& row);
    // Writes column `column` of the product table's row `row` as text.
    void setCell(int row, int column, const QString& text);
    // Column 0: the name, on the product's colour when it has one.
    void setNameCell(int row, const ProductRow& product);
    // Columns 0 (name on its colour), 1 (tonnes), 2 (volume), 6 and 7 (ports).
    void writeProductColumns(int row, const ProductRow& product);
    // Empties the Cargo Details fields; the temperature becomes "0.0".
    void clearCargoDetails();
    // The index of the product the selector stands on. With no product
    // selected the officer is told so under `title`; with the selector past
    // the last product nothing is said. Nothing in both cases.
    std::optional<int> selectedProduct(const QString& title);

    // Redraws the product's tanks with the names and ports of the Cargo Details.
    void redrawPorts(const ProductRow& product);
    // Frees the product's tanks and forgets its stowage.
    void clearStowage(ProductRow& product);
    // Records a changed B/L figure in the experience factor table; the
    // experience factor window does not take records yet, so nothing happens.
    void recordExperienceFactor(int row);

    // Manual stowage, one step per mode of the check boxes. False when the
    // click is ignored (the final step does not run then).
    bool plainClick(int row, ProductRow& product, const QString& name);
    bool slackClick(ProductRow& product, const QString& name);
    void notInClick(int row, ProductRow& product, const QString& name);

    // Combination search: whether a search runs; "OK" wired to start or stop;
    // the clearing before a step; placing a found combination.
    bool searching() const { return m_search != nullptr; }
    void wireOk(bool toStop);
    void clearForStep(int row, ProductRow& product, SearchDirection direction);
    void placeProposal(ProductRow& product, const Combination& combination, double volume);

    Application& m_app;
    std::unique_ptr<Ui::Stowage> m_ui;
    TankGrid* m_grid = nullptr;
    QString m_shownShip; // the ship whose grid is built
    // The combination search's connection, open from its start to its stop;
    // none while no search runs.
    std::unique_ptr<CombinationSearch> m_search;
};
