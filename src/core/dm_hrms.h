#pragma once

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/image_list.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QTreeWidget;

// A text with the integer key attached, as the pick lists carry them.
struct KeyedText {
    QString text;
    int key = 0;
    bool operator==(const KeyedText &) const = default;
};
using KeyedTextList = QList<KeyedText>;

// The data module: owns the only database connection and its shared queries,
// and offers the small services every window uses (ids, settings, per-user
// options, pick-list fills). Created first at start-up, lives to the end.
class TDMhrms : public QObject {
    Q_OBJECT
public:
    explicit TDMhrms(QObject *parent = nullptr);
    ~TDMhrms() override;

    void DataModuleCreate();
    void DataModuleDestroy();

    // --- connection, version and schema upgrade
    QString DatabaseFile() const; // "HRMS.mdb" in the program's folder
    bool OpenDatabase();
    double GetDbVersion();
    void SetDbVersion(double version);
    bool UpgradeSchema(double version);
    void CompactDatabase(const QString &source, const QString &target);

    // --- counters and settings
    int NextSerialNo(int typeId);
    void GetRegValue(const QString &name, QString &value);
    QString GetRegValue(const QString &name);
    void SetRegValue(const QString &name, const QString &value);

    // --- per-user option flags
    void AddIniSetting(const QString &userId, int typeId, const QString &caption, const QString &key, int flag);
    bool EnsureUserColumns(const QString &userId);
    bool GetIniFlag(const QString &userId, const QString &key);
    bool SetIniFlag(const QString &userId, const QString &key, bool flag);

    // --- pick lists and lookups
    bool FillCodeList(const QString &table, const QString &textField, const QString &keyField,
                      KeyedTextList &strings, const QString &where);
    bool FillCodeList(const QString &table, const QString &textField, const QString &keyField,
                      QComboBox *combo, const QString &where);
    void FillBaseInfoCombo(QComboBox *combo, int listType);
    void FillBaseInfoRzCombo(QComboBox *combo, int listType) { FillBaseInfoCombo(combo, listType); }
    void FillBaseInfoList(QTreeWidget *listView, int listType, int mode);
    bool IsValueUnused(const QString &table, const QString &field, const QString &value);
    int MaxFieldValue(const QString &table, const QString &field);

    // The connection and the shared queries, named as every window knows them.
    platform::Database ADOConnectionHrms;
    platform::Query ADOQueryHrm1;
    platform::Query ADOQueryHrm2;
    platform::Query ADOQueryOA1;
    platform::Query AQMaster;
    platform::Query AQMaster2;
    platform::Query AQMaster3;
    platform::Query AQMaster4;
    platform::Query AQMaster5;
    platform::Query AQSlave;

    platform::ImageList ilCommon{QSize(16, 16)};
    platform::ImageList ilCommon_32{QSize(32, 32)};
    platform::ImageList ilDisabled{QSize(16, 16)};
    platform::ImageList ilHot{QSize(16, 16)};

    // Role under which list and tree items keep their image number.
    static constexpr int ImageIndexRole = Qt::UserRole + 100;
};

// Process-wide state, one instance each.
extern TDMhrms *DMhrms;
extern QString AppRegKey;
extern double DbVersion;
extern QString CurrentUser;
extern QString CurrentGroup;
extern QStringList *RecordWindowKinds;

// The database text messages of the data module.
namespace DbMessages {
inline const QString AccessError = QStringLiteral("访问数据库出现错误！");
inline const QString OpenFailed = QStringLiteral("初始化连接数据库错误！");
inline const QString ErrorCaption = QStringLiteral("错误");
} // namespace DbMessages
