/*
 * Checks how a ship's comma-separated particulars are split into records, decoded from code page
 * 1252 and turned into fields and numbers, and which error comes back when the file cannot be read
 * or a field is no number. Where a test has a partner ending in _data, the partner fills a table
 * and the test runs once for each of its rows. The parser and code page tests work in memory; the
 * others use paths in one temporary folder and read them with Particulars::read, readImo or both.
 * Records and fields count from zero, so the ship's own data is record 1, after the header in
 * record 0.
 */
#include "common/NumberText.h"
#include "core/shipdata/Cp1252.h"
#include "core/shipdata/Particulars.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using shipdata::Particulars;

using Records = QList<QStringList>;
// The data tables hold their cells as variants, so a column type that Qt does not know itself
// needs a metatype.
Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestParticulars : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and deleted with the test object. A test that reuses a file name
    // replaces the earlier fixture.
    QTemporaryDir m_dir;

    // Opened without the Text flag, so line ends and bytes above 0x7F reach the disk exactly as
    // given. The file is closed when it goes out of scope, before the caller reads the path.
    QString writeBytes(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the fixture");
        file.write(bytes);
        return path;
    }

    // A second record with fields 0..26, all "x" but the given ones.
    static QByteArray record(const QMap<int, QByteArray>& fields, int count = 27)
    {
        // The count is the number of fields, so the last index is one less: a count of 22 gives
        // fields 0 to 21, and field 22 is the first one lacking. Given fields at or beyond the
        // count are dropped.
        QList<QByteArray> parts;
        for (int i = 0; i < count; ++i)
            parts.append(fields.value(i, "x"));
        return "Name,Call Sign,Flag,IMO\r\n" + QByteArray(parts.join(',')) + "\r\n";
    }

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Records>("records");

        QTest::newRow("plain") << "a,b,c\r\nd,e\r\n" << Records{{"a", "b", "c"}, {"d", "e"}};
        QTest::newRow("no final line break") << "a,b" << Records{{"a", "b"}};
        QTest::newRow("comma in quotes") << "\"a,b\",c" << Records{{"a,b", "c"}};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\",x" << Records{{"say \"hi\"", "x"}};
        QTest::newRow("only a quote") << "\"\"\"\"" << Records{{"\""}};
        // Inside quotes all three kinds of line break become a single \n; outside, the \r\n after
        // x still ends the record.
        QTest::newRow("line breaks in quotes")
            << "\"l1\r\nl2\rl3\nl4\",x\r\ny" << Records{{"l1\nl2\nl3\nl4", "x"}, {"y"}};
        // A comma always has a field on both sides, so "a,," has three fields and a lone "," has
        // two empty ones.
        QTest::newRow("empty fields") << "a,,\n,\n" << Records{{"a", "", ""}, {"", ""}};
        QTest::newRow("empty quoted field") << "\"\",x" << Records{{"", "x"}};
        // The empty line stays in the list as a record with no fields. Dropping it would move the
        // records after it to lower indexes, and the ship's data is found by index.
        QTest::newRow("empty line is a record") << "h\n\nv\n" << Records{{"h"}, {}, {"v"}};
        // A quote opens a quoted field only as its very first character. Here it is ordinary text,
        // and so are the quotes after a blank two rows below.
        QTest::newRow("quote inside a field") << "ab\"c,d" << Records{{"ab\"c", "d"}};
        // Text between the closing quote and the next comma is added to the field, not refused.
        QTest::newRow("text after closing quote") << "\"ab\"cd,e" << Records{{"abcd", "e"}};
        QTest::newRow("blank before quote") << "a, \"b\"" << Records{{"a", " \"b\""}};
        QTest::newRow("carriage returns only") << "a\rb\r" << Records{{"a"}, {"b"}};
        // No text gives no record at all, unlike an empty line, which gives an empty one.
        QTest::newRow("empty text") << "" << Records{};
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(Records, records);
        const shipdata::CommaSeparated parsed = shipdata::parseCommaSeparated(text);
        QCOMPARE(parsed.records, records);
        // -1 stands for no unclosed quote; otherwise the value is the index of the record in which
        // the quote was opened.
        QCOMPARE(parsed.unclosedQuoteRecord, -1);
    }

    // A quote never closed takes the rest of the text, as a spreadsheet reads
    // it: a free note opened late in the record leaves the fields before it.
    void unclosedQuote_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("imo");
        QTest::addColumn<QString>("summer");
        QByteArray late("h\r\nM/T Tern,1,2,9312456");
        // Fills fields 4 to 20, so that 14750.5 lands in field 21, the summer deadweight.
        for (int i = 4; i < 21; ++i)
            late += "," + QByteArray::number(i);
        late += ",14750.5,14400,24,25,182.5,\"note, never closed\r\nmore\r\n";
        QTest::newRow("in a note after the fields read")
            << late << "M/T Tern" << std::optional<QString>("9312456") << "14750.5";
        // The quote swallows the commas, the IMO number and the line end, which becomes \n. The
        // record is left with one field, so neither the IMO number nor the deadweight can be
        // found.
        QTest::newRow("in the first field")
            << QByteArray("h\r\n\"M/T Tern,1,2,9312456\r\n") << "M/T Tern,1,2,9312456\n"
            << std::optional<QString>() << "";
    }
    void unclosedQuote()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, imo);
        QFETCH(QString, summer);
        const QString path = writeBytes("unclosed.rnd", bytes);
        const auto p = Particulars::read(path);
        // An unclosed quote does not make reading fail; it is only noted in unclosedQuoteRecord,
        // here for record 1.
        QVERIFY2(p.ok(), qPrintable(p.error()));
        QCOMPARE(p->unclosedQuoteRecord(), 1);
        QCOMPARE(p->shipName().valueOr(QString()), name);
        QCOMPARE(shipdata::readImo(path), imo);
        const auto dwt = p->summerDeadweight();
        // A failed number is turned into a null string, which Qt compares as equal to the empty
        // one in the table.
        QCOMPARE(dwt ? numtext::fromDouble(*dwt) : QString(), summer);
    }

    void cp1252_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("IMO 9312456") << QString("IMO 9312456");
        // From 0xA0 up the bytes have the same numbers as their Unicode characters; the rows below
        // take bytes from 0x80 to 0x9F, where the two differ.
        QTest::newRow("latin-1 range")
            << QByteArray("Caf\xe9 G\xf6teborg \xc6gir \xff") << QString("Café Göteborg Ægir ÿ");
        QTest::newRow("euro") << QByteArray("\x80 14,750,000") << QString("€ 14,750,000");
        // The literal is split after \x91 because a hex escape takes every hex digit that follows:
        // the D and e of "De" would become part of it.
        QTest::newRow("quotes and dashes") << QByteArray("\x91"
                                                         "De Maas"
                                                         "\x92 \x93x\x94 \x96 \x97")
                                           << QString("‘De Maas’ “x” – —");
        QTest::newRow("ligatures and carons")
            << QByteArray("\x8c\x9c \x8a\x9a \x8e\x9e \x9f") << QString("Œœ Šš Žž Ÿ");
        // Code page 1252 gives these five bytes no character. They decode to the control
        // characters of the same number, so that encoding can restore them.
        QTest::newRow("unassigned bytes")
            << QByteArray("\x81\x8d\x8f\x90\x9d") << QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d");
    }
    void cp1252()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(cp1252::decode(bytes), text);
        QCOMPARE(cp1252::encode(text), std::optional<QByteArray>(bytes));
    }

    // Each byte must give exactly one character and come back unchanged, zero byte included. A
    // character outside the code page makes encode return nothing instead of a substitute.
    void cp1252RoundTripsEveryByte()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString text = cp1252::decode(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(cp1252::encode(text), std::optional<QByteArray>(all));
        QCOMPARE(cp1252::encode(QStringLiteral("Ω")), std::nullopt);
    }

    // The quoted commas in the header, in the price and the line break in the last field must not
    // split anything: the result is two records, the second with fields 0 to 27.
    void readsSecondRecordInCodePage1252()
    {
        // The first record is free for the preparer and never read.
        const QByteArray bytes = "\"Name, as printed\",x,x,IMO\r\n"
                                 "\"M/T Caf\xe9 \"\"\xc9toile\"\"\",SDTE7,\"Sweden\",9312456,"
                                 "x,x,x,x,x,x,x,x,x,x,x,x,x,\"\x80 1,5 M\",x,x,"
                                 "5986.4, 17137 ,16607.0,x,x,x,139.50,\"two\r\nlines\"\r\n";
        const auto p = Particulars::read(writeBytes("Particulars.rnd", bytes));
        QVERIFY2(p.ok(), qPrintable(p.error()));
        QCOMPARE(p->records().size(), 2);
        QCOMPARE(p->records().at(1).size(), 28);
        QCOMPARE(p->imo(), std::optional<QString>("9312456"));
        QCOMPARE(p->shipName().value(), QString("M/T Café \"Étoile\""));
        QCOMPARE(p->field(17), std::optional<QString>("€ 1,5 M"));
        QCOMPARE(p->field(27), std::optional<QString>("two\nlines"));
        QCOMPARE(p->miscDeduction().value(), 5986.4);
        // The field is written as " 17137 ": blanks around a number are allowed.
        QCOMPARE(p->summerDeadweight().value(), 17137.0);
        QCOMPARE(p->winterDeadweight().value(), 16607.0);
        QCOMPARE(p->length().value(), 139.5);
        QCOMPARE(shipdata::readImo(p->path()), std::optional<QString>("9312456"));
    }

    // The IMO number is field 3 of record 1. A number in the header does not count, and an empty
    // second line is itself record 1, so the line after it is not looked at. An empty field 3
    // gives an empty string, which differs from no value.
    void imoNeedsFourFields_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<QString>>("imo");
        QTest::newRow("single record")
            << QByteArray("M/T Tern,SDTE7,Sweden,9312456\r\n") << std::optional<QString>();
        QTest::newRow("three fields")
            << QByteArray("h\r\nM/T Tern,SDTE7,Sweden\r\n") << std::optional<QString>();
        QTest::newRow("four fields") << QByteArray("h\r\nM/T Tern,SDTE7,Sweden,9312456")
                                     << std::optional<QString>("9312456");
        QTest::newRow("empty IMO") << QByteArray("h\r\nM/T Tern,SDTE7,Sweden,\r\n")
                                   << std::optional<QString>("");
        QTest::newRow("empty second line")
            << QByteArray("h\r\n\r\nM/T Tern,SDTE7,Sweden,9312456\r\n") << std::optional<QString>();
    }
    void imoNeedsFourFields()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<QString>, imo);
        QCOMPARE(shipdata::readImo(writeBytes("imo.rnd", bytes)), imo);
    }

    // readImo only says that there is no number, while Particulars::read also gives a reason that
    // names the path in the platform's own notation.
    void missingFile()
    {
        const QString path = m_dir.filePath("Nowhere/Particulars.rnd");
        QCOMPARE(shipdata::readImo(path), std::nullopt);
        const auto p = Particulars::read(path);
        QVERIFY(!p.ok());
        QVERIFY2(p.error().contains(QDir::toNativeSeparators(path)), qPrintable(p.error()));
    }

    // A particulars file far beyond any real one is refused without being
    // read whole; one just inside the limit is read.
    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("ok");
        QTest::newRow("at the limit") << Particulars::MaxFileSize << true;
        QTest::newRow("one byte more") << Particulars::MaxFileSize + 1 << false;
        QTest::newRow("20 MB") << qint64(20'000'000) << false;
    }
    void sizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, ok);
        QByteArray bytes = record({{Particulars::Imo, "9312456"}});
        // Pads to the exact size with line breaks. They only add empty records after the ship's,
        // so at the limit the IMO number must still be found.
        bytes += QByteArray(size - bytes.size(), '\n');
        const QString path = writeBytes("big.rnd", bytes);
        const auto p = Particulars::read(path);
        QCOMPARE(p.ok(), ok);
        if (ok) {
            QCOMPARE(p->imo(), std::optional<QString>("9312456"));
        } else {
            QCOMPARE(p.error(),
                     QStringLiteral("Cannot read %1: the file is larger than 64 KiB; a particulars "
                                    "file holds a header and the ship's record, a few hundred bytes")
                         .arg(QDir::toNativeSeparators(path)));
            QCOMPARE(shipdata::readImo(path), std::nullopt);
        }
    }

    // What is in the file's place is named, not taken for a missing file.
    void notAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nothing") << "nothing"
                                 << "the file does not exist";
        QTest::newRow("folder") << "folder"
                                << "it is a folder, not a file";
        QTest::newRow("loop") << "loop"
                              << "the path is a loop of symbolic links";
        QTest::newRow("dangling link") << "dangling"
                                       << "the symbolic link points to a file that does not exist";
    }
    void notAFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // The kind is part of the name, so every row has a path of its own: a folder or link left
        // by an earlier row would make mkdir or link fail.
        const QString path = m_dir.filePath("in the way " + kind);
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == "loop")
            QVERIFY(QFile::link(path, path));
        else if (kind == "dangling")
            QVERIFY(QFile::link(m_dir.filePath("nothing"), path));
        const auto p = Particulars::read(path);
        QVERIFY(!p.ok());
        QCOMPARE(p.error(), QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), reason));
    }

    // Reading succeeds in all these rows; the error comes only when number() asks for the field. A
    // count of 26 ends the record at field 25, just before the length in field 26. The quotes
    // around 17137,5 keep it in one field, which is then refused for its decimal comma.
    void numberFieldErrors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("single record")
            << QByteArray("M/T Tern,1,2,3\r\n") << int(Particulars::SummerDeadweight)
            << QString("has no second record");
        QTest::newRow("short record") << record({}, 22) << int(Particulars::WinterDeadweight)
                                      << QString("the second record has no field 22 (winter deadweight)");
        QTest::newRow("no length") << record({}, 26) << int(Particulars::Length)
                                   << QString("the second record has no field 26 (length)");
        QTest::newRow("comma decimal")
            << record({{21, "\"17137,5\""}}) << int(Particulars::SummerDeadweight)
            << QString("field 21 (summer deadweight) of the second record is not a "
                       "number: \"17137,5\"");
        QTest::newRow("empty") << record({{20, ""}}) << int(Particulars::MiscDeduction)
                               << QString(
                                      "field 20 (Misc deduction) of the second record is not a number: \"\"");
    }
    void numberFieldErrors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, field);
        QFETCH(QString, message);
        const QString path = writeBytes("errors.rnd", bytes);
        const auto p = Particulars::read(path);
        QVERIFY2(p.ok(), qPrintable(p.error()));
        const auto value = p->number(field);
        QVERIFY(!value.ok());
        // Only the start (the path) and the end (the reason) of the message are fixed, not the
        // words between them.
        QVERIFY2(value.error().startsWith(QDir::toNativeSeparators(path)), qPrintable(value.error()));
        QVERIFY2(value.error().endsWith(message), qPrintable(value.error()));
    }
};

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestParticulars)
#include "tst_particulars.moc"
