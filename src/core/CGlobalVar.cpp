/*
 * Holds the settings and file names that the program's parts share, in one object reached through
 * instance(). Setters and getters of stored values take the same mutex, so they may be called from
 * different threads. The lock covers one value at a time, never a group of them. The getters at
 * the end pass on names from core/FileNames.h and need no lock.
 */
#include "core/CGlobalVar.h"

#include "core/FileNames.h"

CGlobalVar& CGlobalVar::instance()
{
    // Built on the first call; the language makes that safe even when two threads arrive together,
    // and later calls get the same object.
    static CGlobalVar globalVar;
    return globalVar;
}

void CGlobalVar::setDbFolderName(const QString& txt)
{
    // Assigning a QString replaces its shared data, so a reader copying it at the same moment
    // without the lock could take data that is just being released.
    QMutexLocker l(&mMutex);
    dbFolderName = txt;
}

QString CGlobalVar::getDbFolderName() const
{
    QMutexLocker l(&mMutex);
    // The copy is made before the locker is destroyed. Returning a reference instead would let the
    // caller read the string after the lock is gone. The copy only shares the text, so it is
    // cheap, and it keeps its value when the setter runs later.
    return dbFolderName;
}

void CGlobalVar::setTxtIco(const QString& txt)
{
    QMutexLocker l(&mMutex);
    txtIco = txt;
}

QString CGlobalVar::getTxtIco() const
{
    QMutexLocker l(&mMutex);
    return txtIco;
}

void CGlobalVar::setTxtOrganizacia(const QString& txt)
{
    QMutexLocker l(&mMutex);
    txtOrganizacia = txt;
}

QString CGlobalVar::getTxtOrganizacia() const
{
    QMutexLocker l(&mMutex);
    return txtOrganizacia;
}

// This and setDbFolderName lock separately: a reader running between the two calls sees one new
// name and one old.
void CGlobalVar::setRootDBFolderName(const QString& txt)
{
    QMutexLocker l(&mMutex);
    rootDBFolderName = txt;
}

QString CGlobalVar::getRootDBFolderName() const
{
    QMutexLocker l(&mMutex);
    return rootDBFolderName;
}

void CGlobalVar::setKufileName(const QString& txt)
{
    QMutexLocker l(&mMutex);
    kufileName = txt;
}

QString CGlobalVar::getkufileName() const
{
    QMutexLocker l(&mMutex);
    return kufileName;
}

void CGlobalVar::setUdajeZRoka(const QString& txt)
{
    QMutexLocker l(&mMutex);
    udajeZRoka = txt;
}

QString CGlobalVar::getUdajeZRoka() const
{
    QMutexLocker l(&mMutex);
    return udajeZRoka;
}

// The index file names are set one by one, each under its own lock. Code that needs a matching set
// must not fetch them while another thread is changing them.
void CGlobalVar::setParcelyCIndexFileName(const QString& txt)
{
    QMutexLocker l(&mMutex);
    parcelyCIndexFileName = txt;
}

QString CGlobalVar::getParcelyCIndexFileName() const
{
    QMutexLocker l(&mMutex);
    return parcelyCIndexFileName;
}

void CGlobalVar::setParcelyEIndexFileName(const QString& txt)
{
    QMutexLocker l(&mMutex);
    parcelyEIndexFileName = txt;
}

QString CGlobalVar::getParcelyEIndexFileName() const
{
    QMutexLocker l(&mMutex);
    return parcelyEIndexFileName;
}

void CGlobalVar::setVsetkyParcelyIndexFileName(const QString& txt)
{
    QMutexLocker l(&mMutex);
    vsetkyparcelyIndexFileName = txt;
}

QString CGlobalVar::getVsetkyParcelyIndexFileName() const
{
    QMutexLocker l(&mMutex);
    return vsetkyparcelyIndexFileName;
}

void CGlobalVar::setUzivateliaIndexFileName(const QString& txt)
{
    QMutexLocker l(&mMutex);
    uzivateliaIndexFileName = txt;
}

QString CGlobalVar::getUzivateliaIndexFileName() const
{
    QMutexLocker l(&mMutex);
    return uzivateliaIndexFileName;
}

void CGlobalVar::setVlastniciIndexFileName(const QString& txt)
{
    QMutexLocker l(&mMutex);
    vlastniciIndexFileName = txt;
}

QString CGlobalVar::getVlastniciIndexFileName() const
{
    QMutexLocker l(&mMutex);
    return vlastniciIndexFileName;
}

void CGlobalVar::setBytyIndexFileName(const QString& txt)
{
    QMutexLocker l(&mMutex);
    bytyIndexFileName = txt;
}

QString CGlobalVar::getBytyIndexFileName() const
{
    QMutexLocker l(&mMutex);
    return bytyIndexFileName;
}

void CGlobalVar::setStavbyIndexFileName(const QString& txt)
{
    QMutexLocker l(&mMutex);
    stavbyIndexFileName = txt;
}

QString CGlobalVar::getStavbyIndexFileName() const
{
    QMutexLocker l(&mMutex);
    return stavbyIndexFileName;
}

// The text is stored as given: no separator is added and the folder's existence is not checked, so
// callers joining paths must handle that.
void CGlobalVar::setIniDirPath(const QString& txt)
{
    QMutexLocker l(&mMutex);
    IniDirPath = txt;
}

QString CGlobalVar::getIniDirPath() const
{
    QMutexLocker l(&mMutex);
    return IniDirPath;
}

void CGlobalVar::setDbNameFromDBDefault(const QString& txt)
{
    QMutexLocker l(&mMutex);
    dbNameFromDBDefault = txt;
}

QString CGlobalVar::getdbNameFromDBDefault() const
{
    QMutexLocker l(&mMutex);
    return dbNameFromDBDefault;
}

void CGlobalVar::setDatabasesIndexFileName(const QString& txt)
{
    QMutexLocker l(&mMutex);
    databasesIndexFileName = txt;
}

QString CGlobalVar::getDatabasesIndexFileName() const
{
    QMutexLocker l(&mMutex);
    return databasesIndexFileName;
}

// Even a plain bool needs the lock, since an unlocked write beside a read in another thread is
// undefined behaviour.
void CGlobalVar::SetSettingHladat(bool value)
{
    QMutexLocker l(&mMutex);
    settingHladat = value;
}

bool CGlobalVar::GetSettingHladat() const
{
    QMutexLocker l(&mMutex);
    return settingHladat;
}

// Reading a setting, inverting it and setting it back takes two locks, so a change made in between
// by another thread would be lost.
void CGlobalVar::SetSettingUkazatMiesto(bool value)
{
    QMutexLocker l(&mMutex);
    settingukazatMiesto = value;
}

bool CGlobalVar::GetSettingUkazatMiesto() const
{
    QMutexLocker l(&mMutex);
    return settingukazatMiesto;
}

void CGlobalVar::SetSettingVyznacitParcelu(bool value)
{
    QMutexLocker l(&mMutex);
    settingVyznacitParcelu = value;
}

// VgiObjects hands COpenVgiSubor a callback that calls this, so each call of it sees the current
// setting, not the one at start-up.
bool CGlobalVar::GetSettingVyznacitParcelu() const
{
    QMutexLocker l(&mMutex);
    return settingVyznacitParcelu;
}

// From here on no member is read, which is why these getters take no lock; the names have no
// setters in this class.
QString CGlobalVar::getVrstvaVrstveFileName()
{
    return files::VrstvaVrstveFileName;
}

QString CGlobalVar::getDlzneVrstvyFileName()
{
    return files::DlzneVrstvyFileName;
}

QString CGlobalVar::getConfigIniFileName()
{
    return files::ConfigIniFileName;
}

QString CGlobalVar::getSettingsFileName()
{
    return files::SettingsFileName;
}

QString CGlobalVar::getReportPath()
{
    return files::ReportFolder;
}

QString CGlobalVar::getDefReportPath()
{
    return files::DefReportFolder;
}
