#pragma once

#include "planning/VoyageFileDialog.h"

#include <functional>
#include <memory>

namespace Ui {
class Load;
}

// The dialog that loads a voyage. See VoyageFileDialog for what it shares with the
// other voyage file dialogs.
class Load : public VoyageFileDialog
{
    Q_OBJECT

public:
    // `folder` gives the folder whose voyage files are listed: the current
    // ship's folder. The list is filled once here.
    explicit Load(std::function<QString()> folder, QWidget* parent = nullptr);
    ~Load() override;

    Ui::Load& form() { return *m_ui; }

    // Fills the list with the voyage names of the folder.
    void load();
    // Puts the clicked entry's text into the line edit.
    void loasetText(const QModelIndex& index);

private:
    std::unique_ptr<Ui::Load> m_ui;
};
