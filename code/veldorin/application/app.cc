//------------------------------------------------------------------------------
//  application/app.cc
//------------------------------------------------------------------------------
#include "application/app.h"
#include "application/frameworkclasses.h"
#include "foundation/factory.h"
#include "foundation/server.h"
#include "input/server.h"
#include "sql/nsqlite3query.h"
#include "util/nwatched.h"

#include <cstring>

namespace
{
/// the name that ends the main loop
const char* const ExitState = "Exit";

/// the framework's mappings: device channel, then mapping name
const struct
{
    // The table lists the device channel first, but AddMapping takes the mapping name first and
    // the device channel second.
    const char* deviceChannel;
    const char* mappingName;
} DefaultMappings[] = {
    {"mouse0:position", "mousePosition"},
    {"mouse0:btn0", "mouseLMB"},
    {"mouse0:btn1", "mouseRMB"},
    {"mouse0:btn2", "mouseMMB"},
    {"relmouse0:+zbtn", "mouseWheelDown"},
    {"relmouse0:-zbtn", "mouseWheelUp"},
    {"relmouse0:-x", "mouseLeft"},
    {"relmouse0:+x", "mouseRight"},
    {"relmouse0:-y", "mouseUp"},
    {"relmouse0:+y", "mouseDown"},
    {"keyb0:characters", "textinput"},
    {"keyb0:ctrl", "ctrl"},
    {"keyb0:shift", "shift"},
    {"keyb0:space", "space"},
    {"keyb0:tab", "tab"},
    {"keyb0:esc", "escape"},
};

/// a display size option's value; false keeps the size as it is: no option,
/// no value after it, or a value that is no size a display mode can hold
bool ReadDisplaySize(const nCommandLineArgs& args, const char* option, ushort& size)
{
    // A result of 0 counts as not found. The check on index + 1 refuses an option that is the last
    // argument, since it has no value after it.
    const int index = args.FindArg(option);
    if (0 == index || index + 1 >= args.GetArgc())
    {
        return false;
    }
    const nString text = args.GetArgv()[index + 1];
    const int value = text.AsInt();
    // The size must fit the display mode's ushort. For example, "-w 70000" gives 70000 > 0xffff,
    // is logged and ignored, and the current width stays; "-w 0" is refused the same way.
    if (value <= 0 || value > 0xffff)
    {
        n_log_print("Application: ignoring '%s %s', not a size in pixels\n", option, text.Get());
        return false;
    }
    // The out parameter is written only on success, so the caller's preset size survives every
    // refusal.
    size = ushort(value);
    return true;
}
}

namespace Application
{
N_IMPLEMENT_SINGLETON_AS(Application::App, 0 != App::Singleton)

App::App() :
    foundationServer(0),
    isOpen(false),
    exitStatus(0)
{
    N_SINGLETON_CONSTRUCT(Application::App);
}

App::~App()
{
    // Close must run before destruction whenever Open succeeded, because isOpen is true only
    // between a successful Open and Close.
    n_assert(!this->isOpen);
    // a refused start leaves the foundation server (and with it the
    // kernel) behind: nothing else would ever destroy it
    if (this->foundationServer)
    {
        // This also deletes the server on the normal path's leftovers: Close sets the pointer to
        // 0, so the delete here happens only after a refused start.
        delete this->foundationServer;
        this->foundationServer = 0;
    }
    N_SINGLETON_DESTRUCT(Application::App);
}


nString App::GetAppName() const
{
    return "Veldorin";
}

nString App::GetAppVersion() const
{
    return "1.0";
}

nString App::GetVendorName() const
{
    return "Pellam Labs GmbH";
}

bool App::GetForceFullscreen() const
{
    return false;
}

nString App::GetStartupSetting() const
{
    return nString();
}

void App::OnFrame()
{
}

void App::RegisterClasses()
{
    FrameworkClasses(Foundation::Factory::Instance());
}

void App::SetupSettings()
{
}

void App::SetupStateHandlers()
{
}

//------------------------------------------------------------------------------
//  Opening
//------------------------------------------------------------------------------
bool App::Open()
{
    n_assert(!this->isOpen);
    // Classes are registered with the factory before the foundation server and the subsystems
    // exist, so those can create them.
    this->RegisterClasses();

    nString title = this->GetAppName();
    title.Append(" - ");
    title.Append(this->GetAppVersion());
    // The server is created before StartupCheck, so a refused start returns with it still held;
    // the destructor frees it.
    this->foundationServer = new Foundation::Server(this->GetVendorName(), this->GetAppName(), title);

    // The defaults are set first, then the settings, then the command line, so the arguments win.
    // For example, "-w 1280" replaces the default width of 1024.
    this->SetupDisplayMode();
    this->SetupSettings();
    this->ParseCmdLineArgs();
    if (!this->StartupCheck())
    {
        // Open returns false with isOpen still false, so Close must not be called: its assert
        // would fail.
        return false;
    }

    this->SetupSubsystems();
    this->SetupGameFeatures();

    // Both states start empty. Run asserts that curState names an attached handler, so a state
    // must be entered (for example through SetState) before Run.
    this->curState.Clear();
    this->nextState.Clear();
    this->SetupStateHandlers();

    this->isOpen = true;
    return true;
}

void App::SetupDisplayMode()
{
    nString title = this->GetVendorName();
    title.Append(" - ");
    title.Append(this->GetAppName());
    title.Append(" - ");
    title.Append(this->GetAppVersion());
    // This sets a windowed 1024 x 768 mode at 0, 0 whose title is vendor - name - version.
    // StartupCheck passes this title on to CheckAlreadyRunning.
    this->displayMode = nDisplayMode2(title, nDisplayMode2::Windowed, 0, 0, 1024, 768, false, true, "Icon");
}

void App::ParseCmdLineArgs()
{
    const nCommandLineArgs& args = this->cmdLineArgs;
    // An absent "-level" gives an empty startup level.
    this->startupLevel = args.GetStringArg("-level", nString());
    if (args.GetBoolArg("-fullscreen"))
    {
        this->displayMode.SetType(nDisplayMode2::Fullscreen);
    }
    // a bad size keeps the one the display mode has
    ushort width = this->displayMode.GetWidth();
    if (ReadDisplaySize(args, "-w", width))
    {
        this->displayMode.SetWidth(width);
    }
    ushort height = this->displayMode.GetHeight();
    if (ReadDisplaySize(args, "-h", height))
    {
        this->displayMode.SetHeight(height);
    }
    // The feature set and render path keep their earlier values unless the option gives a
    // non-empty value.
    const nString featureSetArg = args.GetStringArg("-featureset", nString());
    if (featureSetArg.IsValid())
    {
        this->featureSet = featureSetArg;
    }
    const nString renderPathArg = args.GetStringArg("-renderpath", nString());
    if (renderPathArg.IsValid())
    {
        this->renderPath = renderPathArg;
    }
}

bool App::StartupCheck()
{
    const nString appName = this->GetAppName();
    nString runningMsg;
    runningMsg.Format("Cannot start '%s' because it is already\nrunning in another desktop session!", appName.Get());
    // A true result means the start is refused. The checks run in order and stop at the first that
    // fails, so the later ones are then never tried.
    if (this->startupChecker.CheckAlreadyRunning(this->GetVendorName(), appName, this->displayMode.GetWindowTitle(),
                                                 appName, runningMsg))
    {
        return false;
    }
    if (!this->startupChecker.CheckDirect3D9(appName, "Cannot initialize Direct3D!"))
    {
        return false;
    }
    if (!this->startupChecker.CheckDirectSound8(appName, "Cannot initialize DirectSound!"))
    {
        return false;
    }
    return true;
}

void App::SetupSubsystems()
{
    this->foundationServer->SetProjectDirectory(this->projectDirectory);
    const nString startupSetting = this->GetStartupSetting();
    if (startupSetting.IsValid())
    {
        this->foundationServer->SetStartupSetting(startupSetting);
    }
    Subsystems::Display display;
    display.mode = this->displayMode;
    display.renderPath = this->renderPath;
    display.featureSet = this->featureSet;
    this->subsystems.SetDisplay(display);
    // The mapping is handed to Subsystems as a hook for it to call during Open. The lambda
    // captures this, so it relies on the App living while the subsystems are open.
    this->subsystems.SetInputMappingHook([this]() { this->SetupDefaultInputMapping(); });
    this->subsystems.Open(this->foundationServer);
}

void App::SetupDefaultInputMapping()
{
    Input::Server* inputServer = this->GetInputServer();
    for (const auto& mapping : DefaultMappings)
    {
        // Rows are added in table order; only the mouse position row also attaches a sink.
        inputServer->AddMapping(mapping.mappingName, mapping.deviceChannel);
        if (0 == strcmp(mapping.mappingName, "mousePosition"))
        {
            // the input server keeps the mouse position it sees there
            inputServer->AttachInputSink("mousePosition", 0, inputServer);
        }
    }
}

void App::SetupGameFeatures()
{
    // This uses the same hook pattern: the time sources are attached when OpenGameFeatures calls
    // the lambda.
    this->subsystems.OpenGameFeatures([this]() { this->SetupTimeSources(); });
}

void App::SetupTimeSources()
{
    Subsystems::AttachStandardTimeSources();
}

//------------------------------------------------------------------------------
//  The state machine
//------------------------------------------------------------------------------
void App::Run()
{
    // The watched value publishes the count of SQLite queries made in the last frame.
    nWatched queriesPerFrame("profVeldoDBQuerysPerFrame", nArg::Int);
    while (this->curState != ExitState)
    {
        // The counter is reset at the top of each frame, so the value stored after the frame
        // counts only that frame's queries.
        nSQLite3Query::queryCount = 0;

        StateHandler* curStateHandler = this->FindStateHandlerByName(this->curState);
        n_assert(curStateHandler);
        // A handler stays in its state by returning its own name; any other name is a transition.
        const nString returnedState = curStateHandler->OnFrame();

        this->OnFrame();

        // A requested state wins over the returned one. If a handler returns "Exit" while "Menu"
        // is requested, the next state is Menu, and the exit waits for a later frame.
        if (this->requestedState.IsValid())
        {
            this->nextState = this->requestedState;
            this->DoStateTransition();
        }
        else if (returnedState != curStateHandler->GetName())
        {
            this->nextState = returnedState;
            this->DoStateTransition();
        }

        // A sleep of zero seconds gives up the rest of the time slice without pausing the loop.
        n_sleep_seconds(0.0);
        queriesPerFrame = nSQLite3Query::queryCount;
    }
}

void App::SetState(const nString& stateName)
{
    this->nextState = stateName;
    this->DoStateTransition();
}

// The left handler hears the next state and the entered one hears the previous state. An empty
// next state leaves the current state and enters none. A name with no handler is entered silently,
// and Run's assert then fires on the next frame.
void App::DoStateTransition()
{
    if (this->curState.IsValid())
    {
        StateHandler* curStateHandler = this->FindStateHandlerByName(this->curState);
        n_assert(curStateHandler);
        curStateHandler->OnStateLeave(this->nextState);
    }

    const nString prevState = this->curState;
    this->curState = this->nextState;
    // a failed start counts only when the program ends through it
    if (this->curState != ExitState)
    {
        // For example, a failure status followed by a move to "Menu" is cleared, but a move
        // straight to "Exit" keeps it.
        this->exitStatus = 0;
    }

    if (this->curState.IsValid())
    {
        StateHandler* newStateHandler = this->FindStateHandlerByName(this->curState);
        if (newStateHandler)
        {
            newStateHandler->OnStateEnter(prevState);
        }
    }
    // Clearing the request here keeps it from firing again on the next frame.
    this->requestedState.Clear();
}

void App::AddStateHandler(StateHandler* handler)
{
    n_assert(handler);
    this->stateHandlers.Append(handler);
    // Handlers are told of attachment in the order they are added; each is looked up by its name
    // later.
    handler->OnAttachToApplication();
}

StateHandler* App::FindStateHandlerByName(const nString& stateName) const
{
    // This is a linear search, so with duplicate names the first attached handler wins.
    for (int i = 0; i < this->stateHandlers.Size(); i++)
    {
        if (this->stateHandlers[i]->GetName() == stateName)
        {
            return this->stateHandlers[i];
        }
    }
    return 0;
}

StateHandler* App::GetCurrentStateHandler() const
{
    // This is valid only while a state is entered; OnLoadBefore and OnLoadAfter depend on it.
    n_assert(this->curState.IsValid());
    StateHandler* curStateHandler = this->FindStateHandlerByName(this->curState);
    n_assert(0 != curStateHandler);
    return curStateHandler;
}

void App::OnLoadBefore()
{
    this->GetCurrentStateHandler()->OnLoadBefore();
}

void App::OnLoadAfter()
{
    this->GetCurrentStateHandler()->OnLoadAfter();
}

StateHandler* App::GetStateHandlerAt(int index) const
{
    // No range check is made beyond what the array itself does.
    return this->stateHandlers[index];
}

//------------------------------------------------------------------------------
//  Closing
//------------------------------------------------------------------------------
void App::Close()
{
    n_assert(this->isOpen);
    // Closing runs in the reverse order of Open: handlers, then game features, then subsystems.
    this->CleanupStateHandlers();
    this->CleanupGameFeatures();
    this->CleanupSubsystems();

    delete this->foundationServer;
    this->foundationServer = 0;
    this->isOpen = false;
}

void App::CleanupStateHandlers()
{
    // a state still entered (Close without Run ending in "Exit") is left
    // first: its world is written back and stopped, which closing the game
    // server requires
    if (this->curState.IsValid() && this->FindStateHandlerByName(this->curState))
    {
        // An empty next state makes DoStateTransition leave the current handler without entering
        // another.
        this->nextState.Clear();
        this->DoStateTransition();
    }
    this->requestedState.Clear();
    this->curState.Clear();
    this->nextState.Clear();
    for (int i = 0; i < this->stateHandlers.Size(); i++)
    {
        // Handlers are removed in the order they were attached, after no state is current.
        this->stateHandlers[i]->OnRemoveFromApplication();
    }
    this->stateHandlers.Clear();
}

void App::CleanupGameFeatures()
{
    this->subsystems.CloseGameFeatures();
}

void App::CleanupSubsystems()
{
    this->subsystems.Close();
}
}
