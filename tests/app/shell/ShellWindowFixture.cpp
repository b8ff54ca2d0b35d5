/*
 * Builds a fresh main window for each test on top of the runtime started once per suite, and
 * drives tree selection and the command line the way a user or a launch would. Warning boxes go
 * through the window's static warning handler into the fixture's list. TearDown destroys the
 * window while the handler that captures this fixture is still installed, and only then removes
 * the handler. settle pumps the event loop after each change so queued slots have run before a
 * test asserts.
 */
#include "ShellWindowFixture.h"

#include <QSettings>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "ShellTestRuntime.h"

void ZovCommandLineTestAccess::open(ZovMainWidget& window, const QStringList& arguments)
{
    // argv[0] is the program name. Every byte array is built before any pointer into it is taken,
    // and texts stays alive until openCommandLine returns.
    std::vector<QByteArray> texts{"zov"};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    // argc counts only the texts; the trailing null follows the C convention that argv[argc] is
    // null.
    argv.push_back(nullptr);
    window.openCommandLine(static_cast<int>(texts.size()), argv.data());
}

void ShellWindowFixture::SetUpTestSuite()
{
    startShellTestRuntime("zov_shell_test");
}

void ShellWindowFixture::SetUp()
{
    // Every test starts from an empty store.
    QSettings("Orvanta", "ZOV").clear();
    // The handler is installed before the window is constructed, so warnings raised during
    // construction are caught too and then dropped below.
    ZovMainWidget::setWarningHandler(
        [this](QWidget*, const QString& title, const QString& text) { warnings.emplace_back(title, text); });
    static char program[] = "zov";
    char* argv[] = {program, nullptr};
    window.reset(new ZovMainWidget(1, argv));
    settle();
    // The test binary has no plug-in folder beside it; that warning is not under test.
    warnings.clear();
}

void ShellWindowFixture::TearDown()
{
    window.reset();
    ZovMainWidget::resetWarningHandler();
}

UnitSquare* ShellWindowFixture::addSquare(const QString& name)
{
    UnitSquare* square = new UnitSquare;
    window->appendObject(square, name);
    return square;
}

void ShellWindowFixture::selectOnly(const std::vector<Scenelet*>& objects)
{
    QTreeWidget* tree = window->getTreeWidget();
    tree->clearSelection();
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
    {
        // Each tree item stores its Scenelet pointer as a void* under Qt::UserRole in column 0.
        // Items whose pointer is not in objects stay unselected after the clear above.
        Scenelet* object = static_cast<Scenelet*>((*it)->data(0, Qt::UserRole).value<void*>());
        if (std::find(objects.begin(), objects.end(), object) != objects.end())
            (*it)->setSelected(true);
    }
    settle();
}

// Five rounds let a chain of up to five queued hops finish; a longer chain would leave its later
// slots unrun when the assertions start.
void ShellWindowFixture::settle()
{
    // Queued slots may queue further slots (selection -> pick-style combo -> pick shapes).
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
