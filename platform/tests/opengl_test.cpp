// OpenGL through wgl: the pixel formats, contexts made current on window and memory DCs, and
// what Mesa draws showing in the DC's pixels (a lit cube kept as a picture), in order with GDI.
#include <windows.h>
#include <winport_gdi.h>
#include <zeftest/canvas.h>
#include <zeftest/windows.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "window_picture.h"

namespace {

LRESULT CALLBACK Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

PIXELFORMATDESCRIPTOR Request(DWORD flags, BYTE colorBits) {
    PIXELFORMATDESCRIPTOR r{};
    r.nSize = sizeof r;
    r.nVersion = 1;
    r.dwFlags = flags;
    r.iPixelType = PFD_TYPE_RGBA;
    r.cColorBits = colorBits;
    r.cDepthBits = 32;
    return r;
}
constexpr DWORD kGdiWindow = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
constexpr DWORD kDoubleWindow = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;

// Sets the format chosen for the request and makes a context current on the DC.
HGLRC Begin(HDC dc, const PIXELFORMATDESCRIPTOR& request) {
    int format = ChoosePixelFormat(dc, &request);
    if (!format || !SetPixelFormat(dc, format, &request)) return nullptr;
    HGLRC rc = wglCreateContext(dc);
    if (rc && !wglMakeCurrent(dc, rc)) {
        wglDeleteContext(rc);
        return nullptr;
    }
    return rc;
}

void End(HGLRC rc) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(rc);
}

TEST(OpenGL, PixelFormatsAnswerTheRequestsOfSingleAndDoubleBufferedDrawing) {
    zeftest::Canvas canvas(8, 8);
    PIXELFORMATDESCRIPTOR d{};
    int count = DescribePixelFormat(canvas.dc, 1, sizeof d, &d);
    ASSERT_GE(count, 2);
    EXPECT_EQ(DescribePixelFormat(canvas.dc, count + 1, sizeof d, &d), 0);
    EXPECT_EQ(DescribePixelFormat(nullptr, 1, sizeof d, &d), 0);

    struct Case {
        DWORD flags;
        BYTE bits;
        bool doubleBuffered;
        BYTE colorBits;
    } cases[] = {
        {kGdiWindow, 32, false, 32},
        {kDoubleWindow, 32, true, 32},
        {kGdiWindow, 24, false, 32},
        {kGdiWindow, 8, false, 8},
    };
    for (const Case& c : cases) {
        PIXELFORMATDESCRIPTOR request = Request(c.flags, c.bits);
        int format = ChoosePixelFormat(canvas.dc, &request);
        ASSERT_GT(format, 0) << c.flags << "/" << int(c.bits);
        ASSERT_EQ(DescribePixelFormat(canvas.dc, format, sizeof d, &d), count);
        EXPECT_EQ((d.dwFlags & c.flags), c.flags);
        EXPECT_EQ((d.dwFlags & PFD_DOUBLEBUFFER) != 0, c.doubleBuffered);
        EXPECT_EQ(d.cColorBits, c.colorBits);
        EXPECT_GE(d.cDepthBits, 32);
    }
    // The 8-bit format is 3-3-2 and needs a palette.
    PIXELFORMATDESCRIPTOR request = Request(kGdiWindow, 8);
    DescribePixelFormat(canvas.dc, ChoosePixelFormat(canvas.dc, &request), sizeof d, &d);
    EXPECT_TRUE(d.dwFlags & PFD_NEED_PALETTE);
    EXPECT_EQ(d.cRedBits, 3);
    EXPECT_EQ(d.cRedShift, 0);
    EXPECT_EQ(d.cGreenBits, 3);
    EXPECT_EQ(d.cGreenShift, 3);
    EXPECT_EQ(d.cBlueBits, 2);
    EXPECT_EQ(d.cBlueShift, 6);
    request.iPixelType = PFD_TYPE_COLORINDEX;
    EXPECT_EQ(ChoosePixelFormat(canvas.dc, &request), 0);
}

TEST(OpenGL, FormatIsSetOnceAndAContextNeedsOne) {
    zeftest::Canvas canvas(8, 8);
    EXPECT_EQ(wglCreateContext(canvas.dc), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PIXEL_FORMAT);
    EXPECT_EQ(GetPixelFormat(canvas.dc), 0);
    PIXELFORMATDESCRIPTOR request = Request(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL, 32);
    int format = ChoosePixelFormat(canvas.dc, &request);
    ASSERT_GT(format, 0);
    // A double-buffered format draws to windows only.
    PIXELFORMATDESCRIPTOR d{};
    int doubleFormat = 0;
    for (int i = 1; i <= DescribePixelFormat(canvas.dc, 1, 0, nullptr); ++i) {
        DescribePixelFormat(canvas.dc, i, sizeof d, &d);
        if (d.dwFlags & PFD_DOUBLEBUFFER) doubleFormat = i;
    }
    ASSERT_GT(doubleFormat, 0);
    EXPECT_FALSE(SetPixelFormat(canvas.dc, doubleFormat, &request));
    EXPECT_TRUE(SetPixelFormat(canvas.dc, format, &request));
    EXPECT_TRUE(SetPixelFormat(canvas.dc, format, &request));  // again the same: fine
    EXPECT_FALSE(SetPixelFormat(canvas.dc, format == 1 ? 3 : 1, &request));
    EXPECT_EQ(GetPixelFormat(canvas.dc), format);
    HGLRC rc = wglCreateContext(canvas.dc);
    ASSERT_TRUE(rc);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    ASSERT_TRUE(wglMakeCurrent(canvas.dc, rc));
    EXPECT_EQ(wglGetCurrentContext(), rc);
    EXPECT_EQ(wglGetCurrentDC(), canvas.dc);
    EXPECT_NE(glGetString(GL_VERSION), nullptr);  // the process's gl* calls reach the renderer
    // Deleting the current context leaves none current; its handle is then refused.
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    EXPECT_FALSE(wglMakeCurrent(canvas.dc, rc));
    EXPECT_FALSE(wglDeleteContext(rc));
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
}

// A unit cube around the origin, each face with its normal.
void Cube() {
    static const GLfloat n[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    static const GLfloat v[6][4][3] = {
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
        {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},     {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
        {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},     {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
    };
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
        glNormal3fv(n[f]);
        for (int k = 0; k < 4; ++k) glVertex3fv(v[f][k]);
    }
    glEnd();
}

// The scene: a lit orange cube seen from above a corner, with a blue square inside it that the
// depth test must hide.
void DrawScene(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.9f, 0.9f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30.0, double(width) / height, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(5, 4, 6, 0, 0, 0, 0, 1, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat position[] = {7, 9, 2, 1}, ambient[] = {0.3f, 0.3f, 0.3f, 1}, diffuse[] = {0.8f, 0.8f, 0.8f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(0.95f, 0.55f, 0.15f);
    Cube();
    glDisable(GL_LIGHTING);
    glColor3f(0, 0, 1);
    glBegin(GL_QUADS);
    glVertex3f(-0.5f, -0.5f, 0);
    glVertex3f(0.5f, -0.5f, 0);
    glVertex3f(0.5f, 0.5f, 0);
    glVertex3f(-0.5f, 0.5f, 0);
    glEnd();
    glFinish();
}

bool Blueish(COLORREF c) { return GetBValue(c) > 200 && GetRValue(c) < 60 && GetGValue(c) < 60; }

TEST(OpenGL, LitCubeWithDepthTestingShowsInTheWindow) {
    zeftest::RegisterWindowClass("OpenGLTest", Plain);
    HWND top = CreateWindowExA(0, "OpenGLTest", "cube", WS_POPUP | WS_VISIBLE, 0, 0, 240, 200, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(top);
    HDC dc = GetDC(top);
    HGLRC rc = Begin(dc, Request(kGdiWindow, 32));
    ASSERT_TRUE(rc);
    DrawScene(240, 200);
    End(rc);
    // Lit faces differ in brightness; the square inside the cube never shows.
    int blue = 0;
    for (int y = 0; y < 200; y += 2)
        for (int x = 0; x < 240; x += 2) blue += Blueish(GetPixel(dc, x, y));
    EXPECT_EQ(blue, 0);
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(230, 230, 242));
    // The top faces the light most, the front least: three shades of the one colour.
    int lit = GetRValue(GetPixel(dc, 120, 58)), front = GetRValue(GetPixel(dc, 90, 130)),
        side = GetRValue(GetPixel(dc, 150, 120));
    EXPECT_GT(lit, side + 10);
    EXPECT_GT(side, front + 40);
    ReleaseDC(top, dc);
    pictures::CheckWindow(top, "opengl_cube");
    zeftest::DestroyAndSettle(top);
}

TEST(OpenGL, GdiDrawingBetweenOpenGLCallsStaysWhereOpenGLDidNotDraw) {
    zeftest::Canvas canvas(64, 64);
    HGLRC rc = Begin(canvas.dc, Request(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL, 32));
    ASSERT_TRUE(rc);
    // What the DC showed is where OpenGL starts: nothing drawn yet leaves it white.
    EXPECT_EQ(canvas.At(10, 10), RGB(255, 255, 255));
    glViewport(0, 0, 64, 64);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // GDI reads and draws after OpenGL: the red is there first.
    EXPECT_EQ(canvas.At(40, 40), RGB(255, 0, 0));
    RECT box{0, 0, 16, 16};
    FillRect(canvas.dc, &box, (HBRUSH)GetStockObject(BLACK_BRUSH));
    // OpenGL draws the lower half again in green; the black box in the upper left stays.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 64, 32);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    End(rc);
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(40, 10), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(40, 50), RGB(0, 255, 0));
}

TEST(OpenGL, DoubleBufferedDrawingShowsOnSwapBuffers) {
    zeftest::RegisterWindowClass("OpenGLTest", Plain);
    HWND top = CreateWindowExA(0, "OpenGLTest", "double", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                               nullptr, nullptr);
    HDC dc = GetDC(top);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    HGLRC rc = Begin(dc, Request(kDoubleWindow, 32));
    ASSERT_TRUE(rc);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(255, 255, 255));
    EXPECT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(0, 0, 255));
    End(rc);
    ReleaseDC(top, dc);
    zeftest::DestroyAndSettle(top);
}

TEST(OpenGL, EightBitFormatShowsThroughTheSelectedPalette) {
    zeftest::Canvas canvas(16, 16);
    PIXELFORMATDESCRIPTOR request = Request(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL, 8);
    int format = ChoosePixelFormat(canvas.dc, &request);
    ASSERT_TRUE(SetPixelFormat(canvas.dc, format, &request));
    // A 3-3-2 palette whose entry for dark red is the classic (128, 0, 0).
    std::vector<BYTE> record(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(record.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    static const BYTE ramp3[] = {0, 36, 73, 109, 146, 182, 219, 255}, ramp2[] = {0, 85, 170, 255};
    for (int i = 0; i < 256; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{ramp3[i & 7], ramp3[(i >> 3) & 7], ramp2[i >> 6], 0};
    lp->palPalEntry[3] = PALETTEENTRY{128, 0, 0, 0};
    HPALETTE palette = CreatePalette(lp);
    HPALETTE old = SelectPalette(canvas.dc, palette, FALSE);
    RealizePalette(canvas.dc);
    HGLRC rc = wglCreateContext(canvas.dc);
    ASSERT_TRUE(wglMakeCurrent(canvas.dc, rc));
    glViewport(0, 0, 16, 16);
    glClearColor(0.42f, 0, 0, 1);  // red 107: index 3
    glClear(GL_COLOR_BUFFER_BIT);
    End(rc);
    EXPECT_EQ(canvas.At(8, 8), RGB(128, 0, 0));
    SelectPalette(canvas.dc, old, FALSE);
    DeleteObject(palette);
}

}  // namespace
