#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QModelIndex;
namespace Ui {
class Save;
}

// The dialog that saves the voyage. It lists the voyage files of the current ship
// and takes the name to use; the typed name is what counts. It stays on top
// of the other windows, and closing it only hides it.
class Save : public QDialog
{
    Q_OBJECT

public:
    // `folder` gives the folder whose voyage files are listed: the current
    // ship's folder. The list is filled once here.
    explicit Save(std::function<QString()> folder, QWidget* parent = nullptr);
    ~Save() override;

    Ui::Save& form() { return *m_ui; }

    // Fills the list with the voyage names of the folder.
    void save();
    // Puts the clicked entry's text into the line edit.
    void savsetText(const QModelIndex& index);

private:
    std::unique_ptr<Ui::Save> m_ui;
    std::function<QString()> m_folder;
};
