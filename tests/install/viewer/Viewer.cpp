// A viewer of one's own as a user outside the tree writes it: a form derived
// from TVexlor with its own scene, textured with LoadTexture, so it needs both
// installed libraries and both documented headers.
#include <GL/gl.h>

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

int main() {
    Application->Initialize();
    Application->CreateForm(Viewer);
    Application->Run();
    return 0;
}
