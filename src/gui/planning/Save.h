#pragma once

#include "planning/VoyageFileDialog.h"

#include <functional>
#include <memory>

namespace Ui {
class Save;
}

// The dialog that saves the voyage. See VoyageFileDialog for what it shares with the
// other voyage file dialogs.
class Save : public VoyageFileDialog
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
};
