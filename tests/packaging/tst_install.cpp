// `cmake --install` of this build into a fresh prefix: the program, its
// desktop entry (valid, starting the installed program, with its icon) and
// the icon in every size of the icon theme.
#include "PictureCompare.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The value of a key of the [Desktop Entry] group, with the string escapes
// undone (\s \n \t \r \\).
QString entryValue(const QString& entryFile, const QString& key)
{
    // Reads the file line by line and returns the first match. The result is an empty string if
    // the file cannot be opened or the group lacks the key, so callers see a missing key as an
    // empty value.
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inGroup = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // Each group header switches the flag on or off, so a key of the same name in another
        // group, such as an action's Exec, is not taken.
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        // The "=" must follow the key directly, so asking for Name does not find a translated
        // "Name[de]=".
        if (!inGroup || !line.startsWith(key + QLatin1Char('=')))
            continue;
        const QString value = line.mid(key.size() + 1);
        QString out;
        for (int i = 0; i < value.size(); ++i) {
            // An ordinary character, or a backslash at the very end with nothing to escape, is
            // copied as it stands.
            if (value.at(i) != QLatin1Char('\\') || i + 1 == value.size()) {
                out += value.at(i);
                continue;
            }
            const QChar next = value.at(++i);
            out += next == QLatin1Char('s')   ? QChar(u' ')
                   : next == QLatin1Char('n') ? QChar(u'\n')
                   : next == QLatin1Char('t') ? QChar(u'\t')
                   : next == QLatin1Char('r') ? QChar(u'\r')
                                              : next;
        }
        return out;
    }
    return {};
}

// The program an Exec value starts: its first argument, unquoted.
QString execProgram(const QString& exec)
{
    // Without quotes the program ends at the first space. A literal percent sign is doubled in
    // Exec, as a single one starts a field code such as %f.
    if (!exec.startsWith(QLatin1Char('"')))
        return exec.section(QLatin1Char(' '), 0, 0).replace(QLatin1String("%%"), QLatin1String("%"));
    QString out;
    // Starts behind the opening quote. Quoting is undone here after entryValue() has undone the
    // string escapes, so \\$ in the file arrives as \$ and leaves as $.
    for (int i = 1; i < exec.size(); ++i) {
        if (exec.at(i) == QLatin1Char('"'))
            break;
        // Skips the backslash and takes the next character unseen, so an escaped quote does not
        // end the program's name.
        if (exec.at(i) == QLatin1Char('\\') && i + 1 < exec.size())
            ++i;
        out += exec.at(i);
    }
    return out.replace(QLatin1String("%%"), QLatin1String("%"));
}

} // namespace

// The installation is made once in initTestCase() and the tests only read it. If that step fails,
// QtTest skips the tests that depend on it.
class TestInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_prefix;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A prefix with the characters a desktop entry must escape.
        m_prefix = m_dir.filePath(QStringLiteral("Brine well \"$`%"));
        QProcess install;
        // Error output joins the normal output, so the failure message below shows both.
        install.setProcessChannelMode(QProcess::MergedChannels);
        // Arguments go to the process as a list with no shell between, so the quote, dollar,
        // backtick and space in the prefix arrive unchanged.
        install.start(QStringLiteral(BRINEWELL_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(BRINEWELL_BUILD_DIR),
                       QStringLiteral("--prefix"), m_prefix});
        QVERIFY(install.waitForFinished(120000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());
    }

    void program()
    {
        for (const char* name :
             {"brinewell", "brinewell-shipcheck", "brinewell-combinations", "brinewell-sampleships"}) {
            const QFileInfo program(m_prefix + QStringLiteral("/bin/") + QLatin1String(name));
            QVERIFY2(program.isFile() && program.isExecutable(), name);
        }
    }

    void desktopEntry()
    {
        const QString entry = m_prefix + QStringLiteral("/share/applications/brinewell.desktop");
        QVERIFY(QFileInfo(entry).isFile());

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // A missing validator fails the test rather than skipping it, so the entry cannot go
        // unchecked unnoticed.
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate not found: install desktop-file-utils");
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {entry});
        QVERIFY(validate.waitForFinished(60000));
        // Kept in a variable because reading empties the process's buffer, and the text is needed
        // for both the check and the message.
        const QByteArray said = validate.readAll();
        // Hints and warnings count too: the entry is to be clean.
        QVERIFY2(validate.exitCode() == 0 && said.trimmed().isEmpty(), said.constData());

        QCOMPARE(entryValue(entry, QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(entryValue(entry, QStringLiteral("Name")), QStringLiteral("Brinewell"));
        QVERIFY(!entryValue(entry, QStringLiteral("Comment")).isEmpty());
        // Categories is a list separated by semicolons. Splitting it makes sure that Office is a
        // whole item and not part of a longer one.
        QVERIFY(entryValue(entry, QStringLiteral("Categories"))
                    .split(QLatin1Char(';'))
                    .contains(QStringLiteral("Office")));
        QCOMPARE(entryValue(entry, QStringLiteral("Icon")), QStringLiteral("brinewell"));
        QCOMPARE(entryValue(entry, QStringLiteral("Terminal")), QStringLiteral("false"));
        // The menu starts the installed program, wherever the prefix is.
        QCOMPARE(execProgram(entryValue(entry, QStringLiteral("Exec"))),
                 m_prefix + QStringLiteral("/bin/brinewell"));
    }

    void icon_data()
    {
        QTest::addColumn<int>("size");
        // One data row per size, named like its theme folder, for example "48x48".
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
            QTest::addRow("%dx%d", size, size) << size;
    }
    void icon()
    {
        QFETCH(int, size);
        const QString path =
            m_prefix + QStringLiteral("/share/icons/hicolor/%1x%1/apps/brinewell.png").arg(size);
        QImageReader reader(path);
        // A missing or unreadable file has an empty format, so it already fails here, before the
        // picture is compared.
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage image = reader.read();
        VERIFY_PICTURE(image, QStringLiteral(BRINEWELL_LOGO), QSize(size, size));
    }
};

// Reading pictures with QImageReader needs no GUI application, so this test too runs without a
// display.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
