#pragma once

// Workbooks opened in a real spreadsheet application: LibreOffice's headless
// Calc converts them to PDF (the printed pages, text boxes and pictures
// included) or to CSV (the cells as shown), each run in a fresh profile of
// its own; the poppler tools read the PDF. Every function gives the reason
// when it fails, and a test fails with it: a conversion that fails is a
// failed test, never a skipped one.

#include "common/Result.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace office {

// The --convert-to filter for CSV: UTF-8, the cells as shown, every sheet into
// a file of its own named "<workbook>-<sheet>.csv".
inline const QString CsvEverySheet =
    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1");

// Runs a program to its end: its standard output, or why it did not run
// through (not started, not finished in time, or a failure exit).
inline Result<QByteArray> run(const QString& program, const QStringList& arguments, int timeoutMs = 240000)
{
    using R = Result<QByteArray>;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return R::failure(QStringLiteral("cannot start %1: %2").arg(program, process.errorString()));
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return R::failure(QStringLiteral("%1 did not finish").arg(program));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return R::failure(QStringLiteral("%1 failed (exit code %2): %3")
                              .arg(program)
                              .arg(process.exitCode())
                              .arg(QString::fromLocal8Bit(process.readAllStandardError())));
    }
    return R::success(process.readAllStandardOutput());
}

// Converts the workbooks into `outDir` (made when missing) with one run of
// soffice in a fresh profile; `filter` as --convert-to takes it ("pdf",
// CsvEverySheet). A workbook's file is named after it: "<workbook>.pdf".
inline Status convert(const QStringList& workbooks, const QString& filter, const QString& outDir)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return Status::failure(QStringLiteral("soffice not found: install libreoffice-calc-nogui"));
    if (!QDir().mkpath(outDir))
        return Status::failure(QStringLiteral("cannot make %1").arg(outDir));
    QTemporaryDir profile;
    if (!profile.isValid())
        return Status::failure(
            QStringLiteral("no folder for a LibreOffice profile: %1").arg(profile.errorString()));
    const auto converted =
        run(soffice, QStringList{QStringLiteral("-env:UserInstallation=") +
                                     QUrl::fromLocalFile(profile.path()).toString(),
                                 QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                 QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outDir} +
                         workbooks);
    if (!converted)
        return Status::failure(QStringLiteral("LibreOffice could not convert %1: %2")
                                   .arg(workbooks.join(QStringLiteral(", ")), converted.error()));
    return Status::success();
}

// The file a conversion writes for `workbook` into `outDir`: the workbook's
// name without its extension, then `suffix` (".pdf", "-<sheet>.csv").
inline QString convertedFile(const QString& workbook, const QString& outDir, const QString& suffix)
{
    return QDir(outDir).filePath(QFileInfo(workbook).completeBaseName() + suffix);
}

// A workbook printed to PDF in `outDir`: the PDF's path, checked to be there
// and not empty, or the reason.
inline Result<QString> toPdf(const QString& workbook, const QString& outDir)
{
    const Status converted = convert({workbook}, QStringLiteral("pdf"), outDir);
    if (!converted)
        return Result<QString>::failure(converted.error());
    const QString pdf = convertedFile(workbook, outDir, QStringLiteral(".pdf"));
    if (QFileInfo(pdf).size() <= 0)
        return Result<QString>::failure(QStringLiteral("LibreOffice wrote no PDF for %1").arg(workbook));
    return Result<QString>::success(pdf);
}

// Every sheet of a workbook as CSV in `outDir`: the path of `sheet`'s file,
// checked to be there, or the reason.
inline Result<QString> toCsv(const QString& workbook, const QString& sheet, const QString& outDir)
{
    const Status converted = convert({workbook}, CsvEverySheet, outDir);
    if (!converted)
        return Result<QString>::failure(converted.error());
    const QString csv = convertedFile(workbook, outDir, QLatin1Char('-') + sheet + QStringLiteral(".csv"));
    if (!QFileInfo::exists(csv))
        return Result<QString>::failure(QStringLiteral("no CSV for the sheet %1 of %2").arg(sheet, workbook));
    return Result<QString>::success(csv);
}

// Splits one line of comma-separated values with double-quoted fields.
inline QStringList csvFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

// The lines of a CSV file split into fields; nothing when it cannot be read.
inline QList<QStringList> readCsv(const QString& path)
{
    QFile csv(path);
    if (!csv.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<QStringList> rows;
    for (const QString& line : QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n')))
        rows.append(csvFields(line));
    return rows;
}

// The text of a PDF laid out as on its pages (pdftotext -layout).
inline Result<QString> pdfText(const QString& pdf)
{
    const auto text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text)
        return Result<QString>::failure(text.error());
    return Result<QString>::success(QString::fromUtf8(*text));
}

// The pictures drawn in a PDF: the lines of `pdfimages -list` whose type is
// "image", split into their fields (page, num, type, width, height, ...).
inline Result<QList<QList<QByteArray>>> pdfImages(const QString& pdf)
{
    using R = Result<QList<QList<QByteArray>>>;
    const auto list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!list)
        return R::failure(list.error());
    QList<QList<QByteArray>> images;
    for (const QByteArray& line : list->split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.value(2) == "image")
            images.append(fields);
    }
    return R::success(images);
}

// A workbook printed to PDF, with what the page shows.
struct Printed
{
    QString pdf;      // the PDF's path
    QString text;     // its text laid out as on the page
    int pictures = 0; // the pictures drawn on its pages
};

// Prints a workbook to PDF in `outDir` and reads its text and pictures back;
// gives the reason when any step fails.
inline Result<Printed> print(const QString& workbook, const QString& outDir)
{
    const auto pdf = toPdf(workbook, outDir);
    if (!pdf)
        return Result<Printed>::failure(pdf.error());
    const auto text = pdfText(*pdf);
    if (!text)
        return Result<Printed>::failure(text.error());
    const auto images = pdfImages(*pdf);
    if (!images)
        return Result<Printed>::failure(images.error());
    return Result<Printed>::success({*pdf, *text, static_cast<int>(images->size())});
}

} // namespace office
