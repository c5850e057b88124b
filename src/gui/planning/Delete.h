#pragma once

#include "planning/VoyageFileDialog.h"

#include <functional>
#include <memory>

namespace Ui {
class Delete;
}

// The dialog that deletes a voyage file. See VoyageFileDialog for what it shares with the
// other voyage file dialogs.
class Delete : public VoyageFileDialog
{
    Q_OBJECT

public:
    // `folder` gives the folder whose voyage files are listed: the current
    // ship's folder. The list is filled once here.
    explicit Delete(std::function<QString()> folder, QWidget* parent = nullptr);
    ~Delete() override;

    Ui::Delete& form() { return *m_ui; }

    // Fills the list with the voyage names of the folder (the dialog's
    // `delete`, a word C++ keeps for itself).
    void delete_();
    // Puts the clicked entry's text into the line edit.
    void delsetText(const QModelIndex& index);

private:
    std::unique_ptr<Ui::Delete> m_ui;
};
