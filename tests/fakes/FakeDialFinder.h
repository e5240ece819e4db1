#pragma once

#include "services/DialFinder.h"

#include <QMap>
#include <QStringList>

// Answers each way with the devices the test gave it, and records every question.
class FakeDialFinder : public DialFinder
{
public:
    QList<FoundDevice> find(const QString &way) override
    {
        asked.append(way);
        return found.value(way);
    }

    QMap<QString, QList<FoundDevice>> found;
    QStringList asked;
};
