// The record sets of the HR record windows: their tables and keys, and the
// field rules the data module itself attaches.
#include "core/datamodule/dm_hrms.h"

#include "core/record_set_rules.h"

void TDMhrms::PrepareRecordSets()
{
    ADOQryEvaluate.setUpdateTable(QStringLiteral("sthrEvaluate"), {QStringLiteral("iEvaluateID")});
    ADOQryEvaluate.setSql(QStringLiteral("select * from sthrEvaluate where 1=2"));
    ADOQryTrains.setUpdateTable(QStringLiteral("sthrTrains"), {QStringLiteral("iTrainID")});
    ADOQryInsMan.setUpdateTable(QStringLiteral("hrInsManInfo"), {QStringLiteral("iEmplyID")});
    ADOQryBusIns.setUpdateTable(QStringLiteral("hrBusInsItem"));
    ADOQrySocData.setUpdateTable(QStringLiteral("hrSocInsItem"),
                                 {QStringLiteral("iEmplyID"), QStringLiteral("iYear"), QStringLiteral("iMonth")});
    ADOQryBusData.setUpdateTable(QStringLiteral("hrBusInsItem"));
    ADOQryCertif.setUpdateTable(QStringLiteral("hrCertif"), {QStringLiteral("iCertifID")});
    ADOQryResOut.setUpdateTable(QStringLiteral("hrResOut"), {QStringLiteral("iResOutID")});

    // After each open the evaluation date gets its edit mask; before each
    // post a date left untouched in its box is stored as empty text.
    ADOQryEvaluate.addAfterOpen([](platform::RecordSet &set) {
        for (const QString &field : record_set_rules::evaluationDateFields())
            if (set.hasField(field))
                set.setEditMask(field, record_set_rules::evaluationInputMask(field));
    });
    ADOQryEvaluate.addBeforePost([](platform::RecordSet &set) {
        QVariantMap dates;
        for (const QString &field : record_set_rules::evaluationDateFields())
            if (set.hasField(field) && !set.isNull(field))
                dates.insert(field, set.value(field));
        const QVariantMap typed = dates;
        record_set_rules::blankUntouchedDates(dates, record_set_rules::evaluationDateFields());
        for (auto it = dates.cbegin(); it != dates.cend(); ++it)
            if (it.value() != typed.value(it.key()))
                set.setValue(it.key(), it.value());
        return true;
    });
}
