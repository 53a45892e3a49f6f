#pragma once
// The application object of the Oracle-to-Oracle copy program: the product's session
// factory, the fixed date-time texts, and the window path.

#include "app/UDBConvertApp.h"

#include <functional>

class THarrowgate : public TDBConvertApp
{
    QM_OBJECT(UHarrowgate, THarrowgate)

public:
    // Starts the window application (title, main window, message loop) and answers its
    // exit code. Windows live in a library of their own, which installs this before the run;
    // without it the window path logs that there is no window and fails.
    using TWindowRunner = std::function<int()>;
    static void SetWindowRunner(TWindowRunner runner);

    int RunGUI() override;

protected:
    void CreateSessionObjectFactory() override;
    bool UseFixedDateTimeText() const override { return true; }
    void InitSourceDBKind() override;
    void InitDestDBKind() override;
};
