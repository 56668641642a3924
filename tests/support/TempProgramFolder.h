#pragma once

#include <QString>
#include <QTemporaryDir>

// A program folder in a temporary directory, laid out like build/Ordavin from the shipped files
// (copied, never linked), and made the program folder for the test's lifetime.
class TempProgramFolder
{
public:
    explicit TempProgramFolder(bool withShippedFiles = true);
    ~TempProgramFolder();

    QString path() const;                         // with trailing '/'
    QString file(const QString& relative) const;  // path() + relative
    // Writes a file below the folder, creating its folders.
    void write(const QString& relative, const QByteArray& content) const;

private:
    QTemporaryDir mDir;
};
