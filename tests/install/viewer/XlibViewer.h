// The body of the Xlib viewers: Xlib's own Screen and GLX beside a TVexlor
// form, everything in scope as the demo and the example have it (using namespace).
#pragma once

using namespace vexlor;

// Something X-specific: the default screen's size and whether GLX answers.
// Both names of Screen stay reachable, Xlib's at global scope.
inline bool DescribeDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    ::Screen* screen = DefaultScreenOfDisplay(display);
    int errorBase = 0, eventBase = 0;
    const bool glx = glXQueryExtension(display, &errorBase, &eventBase) == True;
    const bool sized = WidthOfScreen(screen) > 0 && vexlor::Screen != nullptr;
    XCloseDisplay(display);
    return glx && sized;
}

class TXlibViewer : public TVexlor {
public:
    explicit TXlibViewer(TComponent* Owner) : TVexlor(Owner) {}
    void DrawScene() override {
        glBegin(GL_POINTS);
        glVertex3f(0, 0, 0);
        glEnd();
    }
};

TXlibViewer* XlibViewer = nullptr;

int main() {
    if (!DescribeDisplay()) return 1;
    int width = 0, height = 0;
    unsigned int* pixels = LoadTexture("picture.bmp", width, height);
    delete[] pixels;
    TApplication application;
    if (!Application->Initialize()) return 1;
    Application->CreateForm(XlibViewer);
    Application->Run();
    return Application->ExitCode();
}
