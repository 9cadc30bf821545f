// A viewer of one's own as a user outside the tree writes it: a form derived
// from TVexlor with its own scene, textured with LoadTexture, so it needs both
// installed libraries and both documented headers. Run without a display it
// carries on after Initialize fails and ends with exit code 3; run as
// "viewer --load-only FILE" it only loads a picture, with no application.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include <vexlor/Teksturowanie.h>
#include <vexlor/Vexlor.h>

using namespace vexlor;

class TViewer : public TVexlor {
public:
    explicit TViewer(TComponent* Owner) : TVexlor(Owner) {
        int width = 0, height = 0;
        FPixels = LoadTexture("picture.bmp", width, height);
        StartRotation(10, 5, -1);
    }
    void SetupLights() override { glEnable(GL_LIGHT0); }
    void DrawScene() override {
        glBegin(GL_TRIANGLES);
        glVertex3f(0, 1, 0);
        glVertex3f(-1, -1, 0);
        glVertex3f(1, -1, 0);
        glEnd();
    }

private:
    unsigned int* FPixels = nullptr;
};

TViewer* Viewer = nullptr;

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load-only") {
        int width = 0, height = 0;
        unsigned int* pixels = LoadTexture(argv[2], width, height);
        delete[] pixels;
        return pixels ? 0 : 4;
    }
    TApplication application;
    if (!Application->Initialize()) {
        std::printf("carried on: %s\n", Application->Failure().Message().c_str());
        return 3;
    }
    Application->CreateForm(Viewer);
    Application->Run();
    return Application->ExitCode();
}
