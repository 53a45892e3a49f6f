#pragma once
// Stands in for the desktop's browser while it lives: records every URL the program opens and
// answers as told (opened, or no program for it).

#include "app/forms/UUrlOpener.h"

#include <QStringList>

class TOpenedUrls
{
public:
    QStringList Urls;
    bool Succeeds = true;

    TOpenedUrls()
    {
        UUrlOpener::Install([this](const QUrl &url) {
            Urls.append(url.toString());
            return Succeeds;
        });
    }
    ~TOpenedUrls() { UUrlOpener::Install(nullptr); }
    TOpenedUrls(const TOpenedUrls &) = delete;
    TOpenedUrls &operator=(const TOpenedUrls &) = delete;

    void Clear()
    {
        Urls.clear();
        Succeeds = true;
    }
};
