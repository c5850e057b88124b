// Voyage files and the port rotation.
//
// The voyage on screen is only ever replaced by a voyage file that has been
// read and checked whole, and a voyage file only by a complete new one. The
// typed name must name a file inside the ship folder; anything else is
// refused with a notice, and so is a file that cannot be read, written or
// deleted. The dialog stays open then, so the officer can correct the name.
#include "app/Application.h"
#include "app/Stowageprog.h"
#include "planning/Delete.h"
#include "planning/Load.h"
#include "planning/Rotation.h"
#include "planning/Save.h"
#include "planning/VoyageNames.h"
#include "planning/VoyageStream.h"
#include "ui_Delete.h"
#include "ui_Load.h"
#include "ui_Rotation.h"
#include "ui_Save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString LoadTitle = QStringLiteral("Loading Voyage - Load");
const QString SaveTitle = QStringLiteral("Saving Voyage - Save");
const QString DeleteTitle = QStringLiteral("Delete Voyage - Delete");

// One paragraph of rich text holding `text` as it is.
QString paragraph(const QString& text)
{
    return QStringLiteral("<p>%1<p>").arg(text.toHtmlEscaped());
}

// Shows the reason a typed name is refused; true when the name is usable.
bool checkName(Prompter& prompter, QWidget* dialog, const QString& title, const QString& name)
{
    const QString problem = voyagefiles::nameProblem(name);
    if (problem.isEmpty())
        return true;
    prompter.inform(dialog, title,
                    paragraph(problem) +
                        QStringLiteral("<p>Please type a plain file name in the File Name field.<p>"));
    return false;
}

} // namespace

void Stowageprog::open_file()
{
    Load* loa = m_app.loa();
    Prompter& prompter = m_app.prompter();
    const QString name = loa->form().loadlineEdit->text();
    if (!checkName(prompter, loa, LoadTitle, name))
        return;

    // Read and check the whole file before anything on screen changes.
    const QString folder = m_app.paths().shipFolder(currentShip());
    VoyageReadResult read = readVoyageFile(voyagefiles::path(folder, name));
    if (!read.ok()) {
        prompter.inform(loa, LoadTitle,
                        paragraph(read.error()) + QStringLiteral("<p>The voyage on screen is kept.<p>"));
        return;
    }

    new_file();
    VoyageState& state = m_app.state();
    state.table = std::move(read).value();
    state.savename = name;
    loa->close();
    painterI();
}

void Stowageprog::save_file()
{
    Save* sav = m_app.sav();
    Prompter& prompter = m_app.prompter();
    VoyageState& state = m_app.state();
    if (state.table.isEmpty()) {
        // Pressing Ok and seeing nothing happen would leave the officer
        // guessing whether a file was written.
        prompter.inform(sav, SaveTitle,
                        QStringLiteral("<p>The Product Table is empty: there is no Voyage to save.<p>"));
        return;
    }
    const QString name = sav->form().savelineEdit->text();
    if (!checkName(prompter, sav, SaveTitle, name))
        return;

    const QString path = voyagefiles::path(m_app.paths().shipFolder(currentShip()), name);
    if (QFileInfo::exists(path) &&
        !prompter.ask(sav, SaveTitle,
                      QStringLiteral("<p>Replace the Voyage %1?<p>").arg(name.toHtmlEscaped())))
        return;

    const Status written = writeVoyageFile(path, state.table);
    if (!written) {
        prompter.inform(sav, SaveTitle, paragraph(written.error()));
        return;
    }
    state.savename = name;
    sav->close();
}

void Stowageprog::delete_file()
{
    Delete* dell = m_app.dell();
    Prompter& prompter = m_app.prompter();
    const QString name = dell->form().dellineEdit->text();
    if (!checkName(prompter, dell, DeleteTitle, name))
        return;

    const QString path = voyagefiles::path(m_app.paths().shipFolder(currentShip()), name);
    const QString fileName = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path)) {
        prompter.inform(dell, DeleteTitle,
                        paragraph(QStringLiteral("There is no voyage file \"%1\" to delete.").arg(fileName)));
        return;
    }
    if (!prompter.askCritical(dell, DeleteTitle,
                              QStringLiteral("<p>Delete the Voyage %1?<p>").arg(name.toHtmlEscaped())))
        return;

    QFile file(path);
    if (!file.remove()) {
        prompter.inform(dell, DeleteTitle,
                        paragraph(QStringLiteral("The voyage file \"%1\" cannot be deleted: %2.")
                                      .arg(fileName, file.errorString())));
        return;
    }
    // The list shows the files that are left, whichever entry was selected.
    dell->delete_();
    dell->close();
}

void Stowageprog::setRotation()
{
    m_app.state().rotation = QStringList{m_app.rot()->form().rotlineEdit->text()};
}
