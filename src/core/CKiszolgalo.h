#pragma once

#include <QList>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;
class QTableView;
class QWidget;

// The program's stateless helpers: folders (create, copy, delete), appending a log line, splitting
// a delimited string, digit test, prefix selection, padding, file-name and position helpers, the
// version information, the user name and two grid-header helpers. All three programs use it.
// Every routine may run on any thread (WriteFile serialises its appends with a lock).
//
// Paths: a relative path is resolved against the program folder (os::ProgramFolder); folders are
// separated by "/". DelTree and DeleteDirectory act only on paths strictly inside the program folder
// (insideProgramFolder).
class CKiszolgalo
{
public:
    // Creates Dir with all missing parent folders; an existing folder is left alone. A folder that
    // cannot be created raises core::Error.
    static void MakeDir(const QString& Dir);
    // Copies files: fromDir ending in "*.*" (or "*") copies every file of that folder (no
    // subfolders) into the folder toDir, creating it when missing; otherwise fromDir is one file,
    // copied into the folder toDir when that exists, else to the file name toDir. A file that is
    // already there is kept and the copy is renamed "name (2).ext", "name (3).ext", ...
    // True when every file was copied. form1 is not used: the copy shows no window.
    static bool CopyDir(const QString& fromDir, const QString& toDir, QWidget* form1 = nullptr);
    // Deletes a folder inside the program folder: with aContent its files and subfolders first
    // (stopping at the first failure; a symbolic link is removed, never followed), then the folder.
    // False when anything could not be deleted or the folder lies outside the program folder.
    static bool DeleteDirectory(const QString& aDirectoryName, bool aContent);
    // Moves a folder tree or a file inside the program folder to the desktop's trash (a link as
    // the link), under its own name, into the trash of the disk it lies on. False on any failure,
    // for a path outside the program folder, or when there is no trash to move it to; why then
    // gets the reason in Slovak (os::tryMoveToTrash).
    static bool DelTree(const QString& DirName, QString* why = nullptr);
    // Appends txtString and CR LF to fileName (UTF-8), creating the file when missing. A failure
    // raises core::Error "CKiszolgalo.WriteFile <class> - <message>".
    static void WriteFile(const QString& txtString, const QString& fileName);
    // Splits Input into Strings (cleared first). The delimiter also quotes: a doubled delimiter in
    // a quoted item is one delimiter; characters with codes 1 to 32 end an unquoted item and are
    // skipped between items; an empty field between two delimiters is not kept ("a;;b;c" gives
    // a, b, c), a trailing delimiter adds one empty item, and a quoted item without its closing
    // delimiter loses its last character (";ab" gives "a"). Callers rely on these rules.
    static void SplitDelimeter1(QChar Delimiter, const QString& Input, QStringList& Strings);
    // True when every character is one of the ASCII digits "0".."9"; true for "".
    static bool IsDigit(const QString& str);
    // Index (0-based) of the first entry with which the selector begins, comparing with a..z
    // upper-cased (other letters as they are); an empty entry matches everything; -1 for none.
    static int StringToCaseSelect(const QString& selector, const QStringList& list);
    // The fill text put (length - text length) times in front of the text ("0","12",5 -> "00012").
    static QString nullavalKitoltesAtextElejen(const QString& amivelKiKellTolteni, const QString& kitoltendoStr,
                                               int hosszaAmennyireKiKellTolteni);
    static QString fillOustartText(const QString& amivelKiKellTolteni, const QString& kitoltendoStr,
                                   int hosszaAmennyireKiKellTolteni);
    // InputStr cut to StrLen characters, or filled with FillChar to StrLen: after the text when
    // StrJustify (left-aligned), before it otherwise.
    static QString StringPad(const QString& InputStr, const QString& FillChar, int StrLen, bool StrJustify);
    // The file name without its folder, cut before its first "."; "" when there is no ".".
    static QString getFileName(const QString& str);
    // 1-based position of the last occurrence of str in destStr between posFrom and posTo
    // (inclusive), searching from the start and stopping at the first hit at or beyond posTo; 0 if none.
    static int getPositonString(const QString& str, const QString& destStr, int posFrom, int posTo);
    static QString getBooleanInString(bool bl);
    static QString getDateFormat();
    // The logged-on user's name.
    static QString getPcUserName();
    // The program's file version "major.minor.release.build"; "" without a version block.
    static QString GetAppVersion();
    // Fills ListBox (cleared, sorted, no duplicates) with "<display name padded to 14> = <value>"
    // for each version item number 1..11 in whatICanGetInform that has a value; without a version
    // block the one line "No FileVersionInfo found".
    static void VersionInformation(QStringList& ListBox, const QList<int>& whatICanGetInform);
    // The red triangle that marks a selected sortable column's title: corners (right-a, a),
    // (right-3a, a), (right-2a, 3a) with a = height / 3, the rectangle moved up to top 0.
    static QPolygon headerTriangle(const QRect& Rect);
    // Draws that triangle when fieldName is in dbgridColNames and the cell is drawn selected.
    static void drawdbgridheaderTriangle(QPainter* painter, const QRect& Rect, const QString& fieldName,
                                         bool selected, const QStringList& dbgridColNames);
    // Sets the grid's column titles in order, bold, each column w + w/2 wide (w: the title's width).
    static void SetDBGridColumn(const QStringList& captions, QTableView* grid);

    // Resolves a path against the program folder; "" when it does not lie strictly inside it.
    // Inside means below the program folder as the installation lays it out: a folder of the
    // program that is a link to another disk (Database) counts as inside, and the path keeps
    // that form; a path with ".." steps counts only by its real place.
    static QString insideProgramFolder(const QString& path);
};
