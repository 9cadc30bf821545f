// OctahedronForm.h: the example's form, a lit, coloured octahedron on a dark
// blue ground. TVexlor brings the window, the camera under the mouse, the spin
// and the lighting; the form adds its scene, its light and two keys:
//   S  spin on or off        W  wire frame on or off
#pragma once

#include <GL/gl.h>

#include <vexlor/Vexlor.h>

class TOctahedronForm : public vexlor::TVexlor {
public:
    explicit TOctahedronForm(vexlor::TComponent* Owner) : TVexlor(Owner, &Resource()) {
        FShowInfo = true;  // camera and spin figures in the title
        OnKeyDown = [this](vexlor::TObject*, vexlor::WORD& Key, vexlor::TShiftState) { KeyDown(Key); };
        SetKolorTla(0x402010);  // bytes red, green, blue: 0x10, 0x20, 0x40
        SetNatezenieSwiatlaOtoczenia(0.25f);
        StartRotation(15, 5, -1);  // slows down by the default damping
    }

    // Where the window opens and how large it is.
    static const vexlor::TFormResource& Resource() {
        static const vexlor::TFormResource resource = [] {
            vexlor::TFormResource r;
            r.Left = 100;
            r.Top = 100;
            r.Width = 640;
            r.Height = 480;
            r.Caption = "Octahedron";
            return r;
        }();
        return resource;
    }

    // The lighting is set up again after every resize, Enter and change of the
    // ambient light, under whatever model-view matrix the last frame left: the
    // camera and the scene's turn of that moment. The position is therefore
    // given under the identity, in eye coordinates, so the light stays where the
    // viewer is however the octahedron has turned.
    void SetupLights() override {
        const GLfloat position[4] = {-3, 4, 5, 0};  // from the upper left, behind the viewer
        const GLfloat diffuse[4] = {0.8f, 0.8f, 0.75f, 1};
        glPushMatrix();
        glLoadIdentity();
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glPopMatrix();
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
    void KeyDown(vexlor::WORD key) {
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
