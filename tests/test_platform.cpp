// The platform pieces the board rests on: splitting text into lines, reading files that are no
// ordinary files, ownership with its removal notices and weak links, the pointer lists, integer
// conversion, checked arithmetic and the whole scale factors.

#include "checked.h"
#include "component.h"
#include "exceptions.h"
#include "filestream.h"
#include "objectlist.h"
#include "ptrlist.h"
#include "scalefactor.h"
#include "stringlist.h"
#include "support.h"
#include "sysutils.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <climits>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Writes down its destruction, and the notices it hears when it listens to its siblings.
class TProbe : public TComponent {
public:
    // The base constructor enters the probe with its owner before ListenToSiblings runs, so a
    // probe does not log its own arrival and hears nothing of siblings created before it.
    TProbe(TComponent* owner, QStringList& log, QString name, bool listens = false)
        : TComponent(owner), FLog(log), FName(std::move(name)), FListens(listens) {
        if (listens)
            ListenToSiblings();
    }
    // The line is logged before the base destructor runs. That fixes the order the tests expect:
    // the probe's own "~" first, then those of the components it owns, then the notices to its
    // siblings.
    ~TProbe() override { FLog << QStringLiteral("~") + FName; }
    const QString& Name() const { return FName; }

protected:
    // The logged name is the listener's own, not that of the component that came or went: "a:-"
    // means that a heard of a removal. AComponent is passed on to the base class and not
    // dereferenced here.
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (!FListens)
            return;
        // A removed sibling is half destroyed: only its address may be used.
        FLog << QStringLiteral("%1:%2").arg(
            FName, Operation == TOperation::opInsert ? QStringLiteral("+") : QStringLiteral("-"));
    }

private:
    // A reference, so the list must outlive every probe that writes to it, including those
    // destroyed through their owner.
    QStringList& FLog;
    QString FName;
    bool FListens;
};

// Adds one to the caller's counter when destroyed, so a test can tell a freed object from one
// merely let go. The counter must outlive the object.
struct TCounted {
    explicit TCounted(int& freed) : FFreed(freed) {}
    ~TCounted() { ++FFreed; }
    int& FFreed;
};

// The file a row of the file-stream tests names, in the current folder: a device's own name,
// "sparse:BYTES" (that many NUL bytes, taking no room), or the file's text with \0 for NUL.
QString MakeFile(const TFixtureDir& dir, const QString& source) {
    const QString name = QStringLiteral("file");
    if (source.startsWith("/dev/"))
        return source;
    if (source.startsWith("sparse:")) {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(source.mid(7).toLongLong()))
            qFatal("cannot make a sparse file");
    } else {
        dir.Write(name, source.toLatin1().replace("\\0", QByteArray(1, '\0')));
    }
    return name;
}

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    // A positive number is rounded to the nearest whole, halves up, and raised to 1 if it falls
    // below. Zero, negative values and anything that rounds above 8 give an empty result rather
    // than the nearest limit.
    void scaleFactorsAreWhole_data() {
        QTest::addColumn<QByteArray>("requested");
        QTest::addColumn<QByteArray>("whole");
        QTest::newRow("1.25 stays at 1") << QByteArray("1.25") << QByteArray("1");
        QTest::newRow("1.5 rounds up to 2") << QByteArray("1.5") << QByteArray("2");
        QTest::newRow("1.75 to 2") << QByteArray("1.75") << QByteArray("2");
        QTest::newRow("2 stays") << QByteArray("2") << QByteArray("2");
        QTest::newRow("2.4 to 2") << QByteArray("2.4") << QByteArray("2");
        QTest::newRow("2.5 to 3") << QByteArray("2.5") << QByteArray("3");
        QTest::newRow("spaces around") << QByteArray(" 1.5 ") << QByteArray("2");
        QTest::newRow("below 1 keeps 1") << QByteArray("0.4") << QByteArray("1");
        QTest::newRow("0.5 keeps 1") << QByteArray("0.5") << QByteArray("1");
        // The limit applies after rounding: 8.4 becomes 8 and is kept, while 8.5 further down
        // becomes 9 and is ignored.
        QTest::newRow("8 is the largest") << QByteArray("8.4") << QByteArray("8");
        // Values that make no sense are ignored (empty: as if unset).
        QTest::newRow("not a number") << QByteArray("big") << QByteArray();
        QTest::newRow("a number and more") << QByteArray("2x") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("infinite") << QByteArray("inf") << QByteArray();
        QTest::newRow("minus infinite") << QByteArray("-inf") << QByteArray();
        QTest::newRow("not a number, said so") << QByteArray("nan") << QByteArray();
        QTest::newRow("huge") << QByteArray("1e9") << QByteArray();
        QTest::newRow("rounds above 8") << QByteArray("8.5") << QByteArray();
        QTest::newRow("zero") << QByteArray("0") << QByteArray();
        QTest::newRow("negative") << QByteArray("-2") << QByteArray();
    }
    void scaleFactorsAreWhole() {
        QFETCH(QByteArray, requested);
        QFETCH(QByteArray, whole);
        // A null and an empty QByteArray compare equal, so the rows for ignored values accept
        // either.
        QCOMPARE(WholeScaleFactor(requested), whole);
    }

    // A screen's factor is whole as the global one is; one that Qt would skip is left out, and
    // one beyond the bound, alone or times the global factor, becomes 1 and keeps its place.
    void screenFactorsAreWholeAndBounded_data() {
        QTest::addColumn<QByteArray>("requested");
        QTest::addColumn<int>("global");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("ignored");
        QTest::newRow("whole") << QByteArray("2") << 1 << QByteArray("2") << false;
        QTest::newRow("rounded") << QByteArray("2.4;1.5;0.3") << 1 << QByteArray("2;2;1") << false;
        QTest::newRow("by name") << QByteArray("DP-1=2.6;HDMI=1") << 1
                                 << QByteArray("DP-1=3;HDMI=1") << false;
        QTest::newRow("empty entries") << QByteArray(";2;") << 1 << QByteArray("2") << false;
        QTest::newRow("huge") << QByteArray("1000") << 1 << QByteArray("1") << true;
        QTest::newRow("infinite, keeps its place")
            << QByteArray("inf;2") << 1 << QByteArray("1;2") << true;
        QTest::newRow("by name, huge")
            << QByteArray("a=1e9;b=2") << 1 << QByteArray("a=1;b=2") << true;
        QTest::newRow("skipped as Qt skips")
            << QByteArray("big;2;-1;0") << 1 << QByteArray("2") << true;
        QTest::newRow("8 is the largest") << QByteArray("8.4") << 1 << QByteArray("8") << false;
        QTest::newRow("times the global factor")
            << QByteArray("2;3") << 4 << QByteArray("2;1") << true;
    }
    void screenFactorsAreWholeAndBounded() {
        QFETCH(QByteArray, requested);
        QFETCH(int, global);
        QFETCH(QByteArray, value);
        QFETCH(bool, ignored);
        const TScreenFactors factors = WholeScreenFactors(requested, global);
        QCOMPARE(factors.Value, value);
        QCOMPARE(factors.Ignored, ignored);
    }

    // The font DPI as Qt reads it, from 1 to 768, its factor times the global one at most 8.
    void fontDpiIsBounded_data() {
        QTest::addColumn<QByteArray>("requested");
        QTest::addColumn<int>("global");
        QTest::addColumn<QByteArray>("dpi");
        QTest::newRow("96") << QByteArray("96") << 1 << QByteArray("96");
        QTest::newRow("hexadecimal, as Qt reads it")
            << QByteArray("0xc0") << 1 << QByteArray("192");
        QTest::newRow("the largest") << QByteArray("768") << 1 << QByteArray("768");
        QTest::newRow("beyond") << QByteArray("769") << 1 << QByteArray();
        QTest::newRow("huge") << QByteArray("100000") << 1 << QByteArray();
        QTest::newRow("zero") << QByteArray("0") << 1 << QByteArray();
        QTest::newRow("not whole") << QByteArray("96.5") << 1 << QByteArray();
        QTest::newRow("not a number") << QByteArray("big") << 1 << QByteArray();
        QTest::newRow("its factor times the global one") << QByteArray("192") << 8 << QByteArray();
        QTest::newRow("within with the global one") << QByteArray("192") << 4 << QByteArray("192");
    }
    void fontDpiIsBounded() {
        QFETCH(QByteArray, requested);
        QFETCH(int, global);
        QFETCH(QByteArray, dpi);
        QCOMPARE(BoundedFontDpi(requested, global), dpi);
    }

    // A line end closes a line rather than separating two. So "a\r\n" is one line, "a\n\n" is two
    // with the second empty, and empty text has no lines at all.
    void linesEndAtCrLfLoneLfOrLoneCr_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("lines");
        using L = QList<QByteArray>;
        QTest::newRow("empty") << QByteArray() << L{};
        QTest::newRow("no line end") << QByteArray("ab") << L{"ab"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << L{"a", "b"};
        QTest::newRow("lone LF") << QByteArray("a\nb") << L{"a", "b"};
        QTest::newRow("lone CR") << QByteArray("a\rb") << L{"a", "b"};
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << L{"a", "", "b"};
        QTest::newRow("CR CR") << QByteArray("a\r\rb") << L{"a", "", "b"};
        // The first CR closes "a" because no LF follows it directly. The second CR and the LF then
        // form one pair, which closes an empty line, giving two lines before "b" is reached or
        // three in all with it.
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << L{"a", "", "b"};
        QTest::newRow("final CR LF") << QByteArray("a\r\n") << L{"a"};
        QTest::newRow("final CR") << QByteArray("a\r") << L{"a"};
        QTest::newRow("final line ends, twice") << QByteArray("a\n\n") << L{"a", ""};
        QTest::newRow("only a line end") << QByteArray("\r\n") << L{""};
        QTest::newRow("leading empty line") << QByteArray("\nb") << L{"", "b"};
        // The length is given because a QByteArray made from a plain C string would stop at the
        // NUL and the bytes behind it would not reach the test.
        QTest::newRow("NUL ends the text") << QByteArray("a\nb\0c\nd", 7) << L{"a", "b"};
        // The CR has already closed "a" when the NUL ends the text, so neither the LF nor the "b"
        // behind it adds a line.
        QTest::newRow("NUL after a CR") << QByteArray("a\r\0\nb", 5) << L{"a"};
        QTest::newRow("NUL first") << QByteArray("\0a", 2) << L{};
        QTest::newRow("8-bit kept") << QByteArray("\xe7\xff\n\x80") << L{"\xe7\xff", "\x80"};
    }

    void linesEndAtCrLfLoneLfOrLoneCr() {
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, lines);
        TStringList list;
        // Filling the list first shows that SetText replaces the old lines instead of adding to
        // them. The rows that expect no lines also depend on this.
        list.SetText("left over\nfrom before");
        list.SetText(text);
        QList<QByteArray> actual;
        for (int i = 0; i < list.Count(); ++i)
            actual << list.Strings(i).toByteArray();
        QCOMPARE(actual, lines);
    }

    // Reading never waits for a writer and never runs on without end: a FIFO without a writer
    // reads as empty, text ends at its first NUL without reading on, and past 64 MiB a file
    // fails with the system's own reason. A file's size is looked at before anything is read.
    void fileStreamNeitherWaitsNorRunsOn_data() {
        QTest::addColumn<QString>("source"); // "fifo", "sparse:BYTES", a device, or file text
        QTest::addColumn<bool>("asText");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("tooLarge");
        // One byte past the limit must fail, while a file of exactly MaxSize must still be read.
        // The two rows together pin the comparison down to the byte.
        const QString over = QStringLiteral("sparse:%1").arg(TFileStream::MaxSize + 1);
        const QString limit = QStringLiteral("sparse:%1").arg(TFileStream::MaxSize);
        // The source holds a backslash and a zero as two characters, since a real NUL would end
        // the string literal. The test turns them into a NUL byte when it writes the file.
        QTest::newRow("text ends at NUL") << "ab\\0cd" << true << QByteArray("ab") << false;
        QTest::newRow("all of it keeps NUL")
            << "ab\\0cd" << false << QByteArray("ab\0cd", 5) << false;
        QTest::newRow("FIFO, as text") << "fifo" << true << QByteArray() << false;
        QTest::newRow("FIFO, all") << "fifo" << false << QByteArray() << false;
        QTest::newRow("FIFO, a writer that says nothing")
            << "fifo:" << false << QByteArray() << false;
        QTest::newRow("FIFO, what a writer has said")
            << "fifo:ab" << true << QByteArray("ab") << false;
        QTest::newRow("/dev/null") << "/dev/null" << false << QByteArray() << false;
        // The first byte is already a NUL, so the text is empty and reading stops there, though
        // the device would go on for ever.
        QTest::newRow("/dev/zero as text") << "/dev/zero" << true << QByteArray() << false;
        // A device gives no useful size in advance, so here the limit has to take effect while
        // reading.
        QTest::newRow("/dev/zero, all") << "/dev/zero" << false << QByteArray() << true;
        QTest::newRow("64 MiB of NUL, as text") << limit << true << QByteArray() << false;
        // As text this file would end at its very first byte. The expected error therefore shows
        // that the size is checked before any content is read.
        QTest::newRow("a byte over 64 MiB, as text") << over << true << QByteArray() << true;
        QTest::newRow("a byte over 64 MiB, all") << over << false << QByteArray() << true;
    }

    void fileStreamNeitherWaitsNorRunsOn() {
        QFETCH(QString, source);
        QFETCH(bool, asText);
        QFETCH(QByteArray, content);
        QFETCH(bool, tooLarge);
        TFixtureDir dir;
        QString name = QStringLiteral("file");
        int writer = -1; // the FIFO's other end, held open for the read
        if (source.startsWith("fifo")) {
            QVERIFY(::mkfifo("file", 0600) == 0);
            if (source.startsWith("fifo:")) {
                writer = ::open("file", O_RDWR | O_NONBLOCK);
                const QByteArray said = source.mid(5).toLatin1();
                QVERIFY(::write(writer, said.constData(), size_t(said.size())) == said.size());
            }
        } else {
            name = MakeFile(dir, source);
        }
        QByteArray read;
        const QString error = ErrorOf([&] {
            TFileStream stream(name);
            read = asText ? stream.ReadText() : stream.ReadAll();
        });
        if (writer >= 0)
            ::close(writer);
        QCOMPARE(error, tooLarge ? QStringLiteral("Cannot open file \"%1\". File too large")
                                       .arg(TFileStream::ExpandFileName(name))
                                 : QString());
        QCOMPARE(read, content);
    }

    // Past the text's end the few bytes asked for follow it, from the NUL on, whatever the
    // file's size: a device without end, or 64 MiB of NUL, is no file too large for them.
    void textCanBeFollowedByAFewBytesPastItsEnd_data() {
        QTest::addColumn<QString>("source"); // a device, "sparse:BYTES", or file text
        QTest::addColumn<int>("beyond");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("fewer than there are") << "ab\\0cd" << 2 << QByteArray("ab\0c", 4);
        QTest::newRow("more than there are") << "ab\\0cd" << 9 << QByteArray("ab\0cd", 5);
        QTest::newRow("no NUL") << "abc" << 9 << QByteArray("abc");
        QTest::newRow("/dev/zero") << "/dev/zero" << 3 << QByteArray(3, '\0');
        QTest::newRow("64 MiB of NUL")
            << QStringLiteral("sparse:%1").arg(TFileStream::MaxSize) << 3 << QByteArray(3, '\0');
        QTest::newRow("past a read's buffer")
            << QStringLiteral("sparse:%1").arg(100000) << 90000 << QByteArray(90000, '\0');
    }

    void textCanBeFollowedByAFewBytesPastItsEnd() {
        QFETCH(QString, source);
        QFETCH(int, beyond);
        QFETCH(QByteArray, content);
        TFixtureDir dir;
        const QString name = MakeFile(dir, source);
        QByteArray read;
        QCOMPARE(ErrorOf([&] { read = TFileStream(name).ReadText(beyond); }), QString());
        QCOMPARE(read, content);
    }

    // A file that opens but is refused (a folder, one too large) is closed again: every piece
    // of a board opens its picture, so each refusal would otherwise cost a descriptor.
    void refusedFilesAreClosed() {
        TFixtureDir dir;
        QVERIFY(QDir().mkdir(QStringLiteral("folder")));
        QFile large(QStringLiteral("large"));
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(TFileStream::MaxSize + 1));
        large.close();
        const auto open = [] { return QDir(QStringLiteral("/proc/self/fd")).count(); };
        const auto before = open();
        for (int i = 0; i < 20; ++i)
            for (const char* name : {"folder", "large"})
                QVERIFY(
                    !ErrorOf([&] { TFileStream{QString::fromLatin1(name)}.ReadAll(); }).isEmpty());
        QCOMPARE(open(), before);
    }

    // The owner destroys what it owns, last first; every listening sibling hears of each
    // component the owner gains or loses, except of itself.
    void ownerDestroysAndTellsListeners() {
        QStringList log;
        auto* owner = new TComponent(nullptr);
        auto* a = new TProbe(owner, log, QStringLiteral("a"), true);
        auto* b = new TProbe(owner, log, QStringLiteral("b"));
        auto* c = new TProbe(owner, log, QStringLiteral("c"), true);
        auto* grandchild = new TProbe(b, log, QStringLiteral("grandchild"));
        QCOMPARE(owner->ComponentCount(), 3);
        QCOMPARE(owner->Components(1), b);
        QCOMPARE(grandchild->Owner(), b);
        // Both lines come from a, for b and for c. c began listening after b had joined, and the
        // grandchild belongs to b, so it is no sibling of a.
        QCOMPARE(log, QStringList({QStringLiteral("a:+"), QStringLiteral("a:+")}));

        log.clear();
        delete b;
        // b goes first, then what it owns, and only then are its siblings told. b itself logs no
        // notice because it never listened.
        QCOMPARE(log, QStringList({QStringLiteral("~b"), QStringLiteral("~grandchild"),
                                   QStringLiteral("a:-"), QStringLiteral("c:-")}));
        QCOMPARE(owner->ComponentCount(), 2);
        // The gap left by b closes: c moves from index 2 to index 1.
        QCOMPARE(owner->Components(1), c);

        // A listener that has gone hears nothing more.
        log.clear();
        delete a;
        new TProbe(owner, log, QStringLiteral("d"));
        QCOMPARE(log,
                 QStringList({QStringLiteral("~a"), QStringLiteral("c:-"), QStringLiteral("c:+")}));

        log.clear();
        delete owner;
        // Last first: d goes and c hears of it, then c goes with no listener left to log its
        // removal.
        QCOMPARE(log,
                 QStringList({QStringLiteral("~d"), QStringLiteral("c:-"), QStringLiteral("~c")}));
    }

    void weakRefsAreClearedWhenTheirTargetGoes() {
        QStringList log;
        auto* owner = new TComponent(nullptr);
        auto* a = new TProbe(owner, log, QStringLiteral("a"));
        auto* b = new TProbe(owner, log, QStringLiteral("b"));
        TWeakRef<TProbe> first(a), second(a), third(a), other(b);
        {
            // Both inner references end before a does. If either stayed linked, deleting a below
            // would write to an object that no longer exists.
            TWeakRef<TProbe> gone(a); // leaves before its target, from the middle of its links
            TWeakRef<TProbe> copy(gone);
            QCOMPARE(copy.Get(), a);
        }
        TWeakRef<TProbe> moved(a);
        // Reassigning must leave the links of a and join those of b. Otherwise deleting a would
        // clear this reference, and the check that it still gives b would fail.
        moved = b;
        TWeakRef<TProbe> assigned;
        // The copy needs a link of its own: it must be cleared along with second, not through it.
        assigned = second;
        QCOMPARE(assigned->Name(), QStringLiteral("a"));

        // Deleting a also takes it out of its owner, so the later delete of the owner destroys
        // only b.
        delete a;
        QVERIFY(!first);
        QVERIFY(!second);
        QVERIFY(!third);
        QVERIFY(!assigned);
        QCOMPARE(other.Get(), b);
        QCOMPARE(moved.Get(), b);
        moved = nullptr;
        delete owner; // b goes with its owner
        QVERIFY(!other);
        QVERIFY(!moved);
    }

    // Against a plain vector: items added and removed at the front, the back and in between,
    // read back by index after every change.
    void ptrListKeepsOrderThroughRemovals_data() {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("frontBias"); // per cent of removals taken at the front
        QTest::newRow("front") << 1 << 90;
        QTest::newRow("back") << 2 << 10;
        QTest::newRow("mixed") << 3 << 50;
    }

    void ptrListKeepsOrderThroughRemovals() {
        QFETCH(int, seed);
        QFETCH(int, frontBias);
        // Never resized, so the pointers into it stay valid. next only rises, so no address is
        // added twice and IndexOf has a single right answer.
        std::vector<int> storage(600);
        TPtrList<int> list;
        std::vector<int*> model;
        // The standard fixes this generator's output for a given seed, and taking remainders
        // directly avoids distributions, whose results differ between libraries. A failing row can
        // thus be repeated exactly.
        std::mt19937 random(seed);
        size_t next = 0;
        // One item kept at the front throughout, as a board keeps its marker there.
        list.Add(&storage[next]);
        model.push_back(&storage[next++]);
        for (int step = 0; step < 2000; ++step) {
            const unsigned roll = random() % 100;
            // About 40 rolls in 100 add and the rest remove. A list down to its first item forces
            // an addition, until all 600 addresses are used; after that only removals happen, or
            // nothing.
            if ((roll < 40 || model.size() < 2) && next < storage.size()) {
                list.Add(&storage[next]);
                model.push_back(&storage[next++]);
            } else if (model.size() > 1) {
                const unsigned where = random() % 100;
                // Index 1 is the front here, because the item at 0 is never removed in this loop.
                // That also keeps the model non-empty for front(), back() and the remainder taken
                // below.
                size_t index = where < unsigned(frontBias) ? 1 : model.size() - 1;
                // Multiples of 7 make up 15 of the 100 values and override the bias with an index
                // from 1 to size - 1. With two items the remainder is 0, which gives index 1.
                if (where % 7 == 0)
                    index = 1 + random() % (model.size() - 1);
                // The list goes first, since erasing from the model would lose the pointer to
                // remove.
                QVERIFY(list.Remove(model[index]));
                model.erase(model.begin() + std::ptrdiff_t(index));
            }
            QCOMPARE(list.Count(), int(model.size()));
            QCOMPARE(list.First(), model.front());
            QCOMPARE(list.Last(), model.back());
            const size_t probe = random() % model.size();
            QCOMPARE(list.Items(int(probe)), model[probe]);
            QCOMPARE(list.IndexOf(model[probe]), int(probe));
        }
        std::vector<int*> all;
        list.ForEach([&](int* item) { all.push_back(item); });
        QCOMPARE(all, model);

        // An address that was never added, for the failing lookups; after the list is emptied it
        // is added to show that indexes start at 0 again.
        int outsider = 0;
        QVERIFY(!list.Remove(&outsider));
        QVERIFY(!list.Remove(nullptr));
        QCOMPARE(list.IndexOf(&outsider), -1);
        while (list.Count() > 0)
            QVERIFY(list.Remove(list.Last()));
        QCOMPARE(list.First(), nullptr);
        list.Add(&outsider);
        QCOMPARE(list.Items(0), &outsider);
    }

    // Delete frees, Extract only lets go, and the list frees what is left when it goes.
    void objectListFreesOnlyWhatItDeletes() {
        int freed = 0;
        auto* kept = new TCounted(freed);
        {
            TObjectList<TCounted> list;
            auto* a = new TCounted(freed);
            list.Add(a);
            list.Add(kept);
            list.Add(new TCounted(freed));
            list.Add(new TCounted(freed));
            QCOMPARE(list.Extract(kept), kept);
            // The second Extract finds nothing and returns null, and neither call frees the
            // object.
            QCOMPARE(list.Extract(kept), nullptr);
            QCOMPARE(freed, 0);
            QCOMPARE(list.IndexOf(kept), -1);
            list.Delete(0);
            QCOMPARE(freed, 1);
            QCOMPARE(list.Count(), 2);
        }
        // One was freed by Delete and two by the list's destructor. kept is not among them: after
        // Extract it belongs to the test, which deletes it.
        QCOMPARE(freed, 3);
        delete kept;
        QCOMPARE(freed, 4);
    }

    void strToInt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("0") << QStringLiteral("0") << 0 << true;
        QTest::newRow("9") << QStringLiteral("9") << 9 << true;
        QTest::newRow("negative") << QStringLiteral("-42") << -42 << true;
        QTest::newRow("plus sign") << QStringLiteral("+7") << 7 << true;
        QTest::newRow("leading zeros") << QStringLiteral("007") << 7 << true;
        QTest::newRow("largest") << QStringLiteral("2147483647") << INT_MAX << true;
        // Its magnitude, 2147483648, does not fit a positive int, so a conversion that reads the
        // digits first and negates afterwards in 32 bits would fail here.
        QTest::newRow("smallest") << QStringLiteral("-2147483648") << INT_MIN << true;
        QTest::newRow("too large") << QStringLiteral("2147483648") << 0 << false;
        QTest::newRow("empty") << QString() << 0 << false;
        QTest::newRow("space") << QStringLiteral(" ") << 0 << false;
        QTest::newRow("letter") << QStringLiteral("x") << 0 << false;
        QTest::newRow("sign alone") << QStringLiteral("-") << 0 << false;
        QTest::newRow("leading space") << QStringLiteral(" 1") << 0 << false;
        QTest::newRow("trailing space") << QStringLiteral("1 ") << 0 << false;
        QTest::newRow("fraction") << QStringLiteral("1.5") << 0 << false;
        // An Arabic-Indic three: Unicode counts it as a digit, but only the ASCII digits are
        // accepted.
        QTest::newRow("other digits") << QStringLiteral("\u0663") << 0 << false;
    }

    void strToInt() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(bool, valid);
        // Keeps its 0 when StrToInt throws, which is the value the invalid rows expect.
        int32_t result = 0;
        const QString error = ErrorOf([&] { result = StrToInt(text); });
        QCOMPARE(error,
                 valid ? QString() : QStringLiteral("'%1' is not a valid integer value").arg(text));
        QCOMPARE(result, value);
    }

    void checkedArithmetic_data() {
        QTest::addColumn<char>("op");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("overflows");
        QTest::newRow("add at the top") << '+' << INT_MAX - 1 << 1 << INT_MAX << false;
        QTest::newRow("add past the top") << '+' << INT_MAX << 1 << 0 << true;
        QTest::newRow("add past the bottom") << '+' << INT_MIN << -1 << 0 << true;
        QTest::newRow("sub at the bottom") << '-' << INT_MIN + 1 << 1 << INT_MIN << false;
        QTest::newRow("sub past the bottom") << '-' << INT_MIN << 1 << 0 << true;
        QTest::newRow("sub past the top") << '-' << 0 << INT_MIN << 0 << true;
        // INT_MAX / 20 is 107374182, and 20 times that is 2147483640, just 7 below the top. One
        // more in the next row gives 2147483660, which no longer fits.
        QTest::newRow("mul widest cell") << '*' << 20 << INT_MAX / 20 << INT_MAX / 20 * 20 << false;
        QTest::newRow("mul one more cell") << '*' << 20 << INT_MAX / 20 + 1 << 0 << true;
        QTest::newRow("mul negative") << '*' << 20 << INT_MIN / 20 << INT_MIN / 20 * 20 << false;
        QTest::newRow("mul past the bottom") << '*' << 20 << INT_MIN / 20 - 1 << 0 << true;
        // The smallest int has no positive counterpart: the product would be 2147483648, one above
        // INT_MAX.
        QTest::newRow("mul sign of the smallest") << '*' << -1 << INT_MIN << 0 << true;
    }

    void checkedArithmetic() {
        QFETCH(char, op);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, result);
        QFETCH(bool, overflows);
        int32_t actual = 0;
        const QString error = ErrorOf([&] {
            // Any op other than '+' or '-' is multiplied, so a new operation in the table needs
            // its own branch here.
            actual = op == '+' ? CheckedAdd(a, b) : op == '-' ? CheckedSub(a, b) : CheckedMul(a, b);
        });
        QCOMPARE(error, overflows ? QStringLiteral("Integer overflow") : QString());
        QCOMPARE(actual, result);
    }
};

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
