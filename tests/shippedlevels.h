#pragma once

// The shipped levels as the rows of a data-driven test: a "path" column, one row a level file
// of ADataDir, named by the file.

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTest>

inline void AddShippedLevelRows(const QString& ADataDir) {
    QTest::addColumn<QString>("path");
    const QDir data(ADataDir);
    const QStringList levels = data.entryList({QStringLiteral("Fase*.gme")}, QDir::Files);
    QVERIFY2(!levels.isEmpty(), "no levels in data/");
    for (const QString& name : levels)
        QTest::newRow(qPrintable(name)) << data.filePath(name);
}
