#pragma once

#include <QMutex>
#include <QString>

// The main program's one process-wide object for the state of the open cadastral area and a few
// settings and fixed names. It has no logic: every operation stores or returns one value. Values
// become valid in the order of the start-up and the opening of an area; before that readers see
// "" or false. Any thread: workers that build the view tables or compare owners read and write
// it from their threads, so every accessor takes the object's lock. The view tables themselves
// are held by the library that builds them.
class CGlobalVar
{
public:
    static CGlobalVar& instance();
    CGlobalVar() = default;
    CGlobalVar(const CGlobalVar&) = delete;
    CGlobalVar& operator=(const CGlobalVar&) = delete;

    void setDbFolderName(const QString& txt);
    QString getDbFolderName() const;
    void setTxtIco(const QString& txt);
    QString getTxtIco() const;
    void setTxtOrganizacia(const QString& txt);
    QString getTxtOrganizacia() const;
    void setRootDBFolderName(const QString& txt);
    QString getRootDBFolderName() const;
    void setKufileName(const QString& txt);
    QString getkufileName() const;
    void setUdajeZRoka(const QString& txt);
    QString getUdajeZRoka() const;
    void setParcelyCIndexFileName(const QString& txt);
    QString getParcelyCIndexFileName() const;
    void setParcelyEIndexFileName(const QString& txt);
    QString getParcelyEIndexFileName() const;
    void setVsetkyParcelyIndexFileName(const QString& txt);
    QString getVsetkyParcelyIndexFileName() const;
    void setUzivateliaIndexFileName(const QString& txt);
    QString getUzivateliaIndexFileName() const;
    void setVlastniciIndexFileName(const QString& txt);
    QString getVlastniciIndexFileName() const;
    void setBytyIndexFileName(const QString& txt);
    QString getBytyIndexFileName() const;
    void setStavbyIndexFileName(const QString& txt);
    QString getStavbyIndexFileName() const;
    void setIniDirPath(const QString& txt);
    QString getIniDirPath() const;
    void setDbNameFromDBDefault(const QString& txt);
    QString getdbNameFromDBDefault() const;
    void setDatabasesIndexFileName(const QString& txt);
    QString getDatabasesIndexFileName() const;
    void SetSettingHladat(bool value);
    bool GetSettingHladat() const;
    void SetSettingUkazatMiesto(bool value);
    bool GetSettingUkazatMiesto() const;
    void SetSettingVyznacitParcelu(bool value);
    bool GetSettingVyznacitParcelu() const;

    // Fixed names; nothing is stored. The settings file is "Settings.ini", spelled as shipped, so
    // getIniDirPath() + getSettingsFileName() is INI/Settings.ini on a case-sensitive file system.
    static QString getVrstvaVrstveFileName();
    static QString getDlzneVrstvyFileName();
    static QString getConfigIniFileName();
    static QString getSettingsFileName();
    static QString getReportPath();
    static QString getDefReportPath();

private:
    mutable QMutex mMutex;
    QString dbFolderName;
    QString txtIco;
    QString txtOrganizacia;
    QString rootDBFolderName;
    QString kufileName;
    QString udajeZRoka;
    QString parcelyCIndexFileName;
    QString parcelyEIndexFileName;
    QString vsetkyparcelyIndexFileName;
    QString uzivateliaIndexFileName;
    QString vlastniciIndexFileName;
    QString bytyIndexFileName;
    QString stavbyIndexFileName;
    QString IniDirPath;
    QString dbNameFromDBDefault;
    QString databasesIndexFileName;
    bool settingHladat = false;
    bool settingukazatMiesto = false;
    bool settingVyznacitParcelu = false;
};
