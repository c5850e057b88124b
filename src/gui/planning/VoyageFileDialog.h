#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QListWidget;
class QModelIndex;

// What the voyage file dialogs (Load, Save, Delete) have in common: they list
// the voyage files of the current ship and take the name to use, the typed
// name being what counts. They stay on top of the other windows, and closing
// one only hides it.
class VoyageFileDialog : public QDialog
{
    Q_OBJECT

protected:
    // `folder` gives the folder whose voyage files are listed: the current
    // ship's folder.
    explicit VoyageFileDialog(std::function<QString()> folder, QWidget* parent = nullptr);

    // Fills `list` with the voyage names of the folder.
    void fill(QListWidget* list) const;
    // Puts the clicked entry's text into `edit`.
    static void takeEntry(QLineEdit* edit, const QModelIndex& index);

private:
    std::function<QString()> m_folder;
};
