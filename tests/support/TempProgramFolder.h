#pragma once

#include <QString>
#include <QTemporaryDir>

// A program folder in a temporary directory, laid out like build/Ordavin from the shipped files
// (copied, never linked) with an empty catalogue made from its schema, and made the program folder for the test's lifetime.
class TempProgramFolder
{
public:
    explicit TempProgramFolder(bool withShippedFiles = true);
    ~TempProgramFolder();

    QString path() const;                         // with trailing '/'
    QString file(const QString& relative) const;  // path() + relative
    // (Re)creates an empty catalogue Database/Default/Default.add from the shipped schema; done
    // by the constructor when the folder gets the shipped files.
    void createCatalogue() const;
    // Copies a folder of the shipped files ("Reporty") into the program folder.
    void copyShipped(const QString& relativeFolder) const;
    // Writes a file below the folder, creating its folders.
    void write(const QString& relative, const QByteArray& content) const;

private:
    QTemporaryDir mDir;
};

// Writes a file, creating its folders.
void writeFileWithFolders(const QString& path, const QByteArray& content);
