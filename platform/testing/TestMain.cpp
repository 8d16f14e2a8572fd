// The one main of every test executable: a Qt application on the offscreen
// platform (windows, timers and the message queue need one), except when the
// runner only asks for the list of tests.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    bool bListOnly = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            bListOnly = true;

    ::testing::InitGoogleTest(&argc, argv);
    if (bListOnly)
        return RUN_ALL_TESTS();

    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
