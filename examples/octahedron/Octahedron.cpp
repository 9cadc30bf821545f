// A viewer of one's own: a lit, coloured octahedron on a dark blue ground.
// TVexlor brings the window, the camera under the mouse, the spin and the
// lighting; the form adds its scene, its light and two keys:
//   S  spin on or off        W  wire frame on or off
#include <GL/gl.h>

#include <cstdio>

#include <vexlor/Vexlor.h>

using namespace vexlor;

class TOctahedronForm : public TVexlor {
public:
    explicit TOctahedronForm(TComponent* Owner) : TVexlor(Owner, &Resource()) {
        FShowInfo = true;  // camera and spin figures in the title
        OnKeyDown = [this](TObject*, WORD& Key, TShiftState) { KeyDown(Key); };
        SetKolorTla(0x402010);  // bytes red, green, blue: 0x10, 0x20, 0x40
        SetNatezenieSwiatlaOtoczenia(0.25f);
        StartRotation(15, 5, -1);  // slows down by the default damping
    }

    // Where the window opens and how large it is.
    static const TFormResource& Resource() {
        static const TFormResource resource = [] {
            TFormResource r;
            r.Left = 100;
            r.Top = 100;
            r.Width = 640;
            r.Height = 480;
            r.Caption = "Octahedron";
            return r;
        }();
        return resource;
    }

    void SetupLights() override {
        const GLfloat position[4] = {-3, 4, 5, 0};  // from the upper left, behind the viewer
        const GLfloat diffuse[4] = {0.8f, 0.8f, 0.75f, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glEnable(GL_LIGHT0);
    }

    void DrawScene() override {
        static const GLfloat tip[2][3] = {{0, 1.5f, 0}, {0, -1.5f, 0}};
        static const GLfloat rim[4][3] = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}};
        static const GLubyte colour[8][3] = {{230, 80, 60},  {240, 180, 50}, {90, 190, 90},  {70, 140, 220},
                                             {200, 90, 200}, {90, 200, 200}, {220, 220, 220}, {150, 110, 80}};
        glBegin(GL_TRIANGLES);
        for (int half = 0; half < 2; ++half)
            for (int i = 0; i < 4; ++i) {
                const GLfloat* a = tip[half];
                const GLfloat* b = rim[half == 0 ? i : (i + 1) % 4];
                const GLfloat* c = rim[half == 0 ? (i + 1) % 4 : i];
                GLfloat n[3] = {a[0] + b[0] + c[0], a[1] + b[1] + c[1], a[2] + b[2] + c[2]};  // outwards
                glColor3ubv(colour[half * 4 + i]);
                glNormal3fv(n);
                glVertex3fv(a);
                glVertex3fv(b);
                glVertex3fv(c);
            }
        glEnd();
    }

private:
    void KeyDown(WORD key) {
        if (key == 'S') {
            if (FTimer->Enabled()) FTimer->SetEnabled(false);
            else StartRotation(15, 5, -1);
        } else if (key == 'W') {
            FWireFrame = !FWireFrame;
            glPolygonMode(GL_FRONT_AND_BACK, FWireFrame ? GL_LINE : GL_FILL);
        }
        DrawFrame();
    }

    bool FWireFrame = false;
};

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
