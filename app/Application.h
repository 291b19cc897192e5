#pragma once
// One run of the album: the shared state, the outside services and the windows.

#include "SharedState.h"
#include "platform/Services.h"

#include <memory>

class Form1;

class Application {
public:
    explicit Application(const platform::Services& services);
    ~Application();

    // The program's entry procedure.
    void StartUp();

    // The main window; created, laid out and shown on first use.
    Form1& form1();
    bool form1Exists() const { return form1_ != nullptr; }

    SharedState& state() { return state_; }
    const platform::Services& services() const { return services_; }

private:
    SharedState state_;
    platform::Services services_;
    std::unique_ptr<Form1> form1_;
};
