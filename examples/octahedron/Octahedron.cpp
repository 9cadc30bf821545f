// A viewer of one's own: the program around the form of OctahedronForm.h. The
// application lives on main's stack; no display is said in one line.
#include <cstdio>

#include "OctahedronForm.h"

using namespace vexlor;

TOctahedronForm* Octahedron = nullptr;

int main() {
    TApplication application;
    if (!Application->Initialize()) {
        std::fprintf(stderr, "octahedron: %s\n", Application->Failure().Message().c_str());
        return 1;
    }
    Application->CreateForm(Octahedron);
    Application->Run();
    return Application->ExitCode();
}
