/*
 * Writes small GLSL files to a temporary folder, builds programs from them and judges the result
 * by drawn pixels, attribute locations and log text. The fixture rewrites the files before each
 * test, so a test only picks a vertex and a fragment name under dir_. Drawing tests put a green
 * tint over a red texture, so a green pixel shows that the custom fragment shader ran with its
 * uniform set. Builds that must fail come from a table and share one test body.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "GLSceneFixture.h"
#include "TestEnv.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

// a_color is declared but never read, so the linker drops it.
// PredefinedAttributeLocationsBindBeforeLink relies on that when it expects location -1, so using
// the colour here would break that test.
const char* const kVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec2 v_texCoord;
void main()
{
    gl_Position = u_mvp * a_position;
    v_texCoord = a_texCoord;
}
)";

// Keeps the texture's alpha but replaces its colour with a uniform: proves the program and its uniform ran.
const char* const kFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_tint;
void main()
{
    float a = texture2D(u_texture, v_texCoord).a;
    gl_FragColor = vec4(u_tint.rgb * a, a);
}
)";

// The same shader as a phone build ships it: ES 2.0 demands a default float precision, written bare,
// next to a comment that mentions precision and must survive.
const char* const kPhoneFragment = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform lowp vec4 u_tint;
void main()
{
    // full precision is not needed; the alpha only scales the tint
    mediump float a = texture2D(u_texture, v_texCoord).a;
    gl_FragColor = vec4(u_tint.rgb * a, a);
}
)";

class GLProgramTest : public GLSceneTest {
protected:
    void SetUp() override
    {
        GLSceneTest::SetUp();
        dir_ = testenv::makeTempDir("render_glprogram");
        write("tint.vsh", kVertex);
        write("tint.fsh", kFragment);
        write("tint_phone.fsh", kPhoneFragment);
        // The syntax is complete but the identifier is undeclared, so the failure comes from
        // compiling the fragment shader and not from reading the file.
        write("broken.fsh", "void main() { gl_FragColor = undefinedThing; }");
    }
    void write(const std::string& name, const std::string& text)
    {
        // The temporary stream is flushed and closed at the end of this statement, so the text is
        // on disk before a program reads it. The name is appended to dir_ without a separator.
        std::ofstream(dir_ + name) << text;
    }
    std::string dir_;
};

TEST_F(GLProgramTest, ProgramFromTwoFilesDrawsASprite)
{
    GLProgram* program = GLProgram::createWithFilenames(dir_ + "tint.vsh", dir_ + "tint.fsh");
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->isLinked());
    // Location 0 is valid and -1 means not found, hence the comparison with zero instead of a
    // truth test.
    EXPECT_GE(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION), 0);
    EXPECT_GE(program->getUniformLocation("u_tint"), 0);
    program->setUniformVec4("u_tint", 0.f, 1.f, 0.f, 1.f);

    // The sprites are 40 wide and their positions 100 apart, so they do not overlap and each
    // sampled pixel belongs to one of them.
    Sprite* tinted = Sprite::createWithTexture(solidTexture(40, 40, kRed));
    tinted->setGLProgram(program);
    tinted->setPosition(Vec2(300, 300));
    Sprite* plain = Sprite::createWithTexture(solidTexture(40, 40, kRed));
    plain->setPosition(Vec2(400, 300));
    scene_->addChild(tinted);
    scene_->addChild(plain);
    frame();
    EXPECT_TRUE(near(pixel(300, 300), kGreen));
    EXPECT_TRUE(near(pixel(400, 300), kRed)) << "the default program is untouched";
    EXPECT_EQ(renderer()->getDrawCallCount(), 2u) << "different programs cannot share a batch";
}

TEST_F(GLProgramTest, PhoneShaderFilesBuildAndDrawHereToo)
{
    // The capture has to exist before the program is built, since the compile step is what would
    // log.
    LogCapture log;
    GLProgram* program = GLProgram::createWithFilenames(dir_ + "tint.vsh", dir_ + "tint_phone.fsh");
    ASSERT_NE(program, nullptr) << "a shader written for ES 2.0 must build on the desktop context";
    EXPECT_FALSE(log.contains("does not compile"));
    program->setUniformVec4("u_tint", 0.f, 1.f, 0.f, 1.f);
    Sprite* tinted = Sprite::createWithTexture(solidTexture(40, 40, kRed));
    tinted->setGLProgram(program);
    tinted->setPosition(Vec2(300, 300));
    scene_->addChild(tinted);
    frame();
    EXPECT_TRUE(near(pixel(300, 300), kGreen));
}

TEST_F(GLProgramTest, PredefinedAttributeLocationsBindBeforeLink)
{
    // Built step by step because attribute bindings take effect only at the next link, so the bind
    // must fall between loading the shaders and link(). The object comes from plain new, so this
    // test drops the reference itself at the end.
    auto* program = new GLProgram();
    ASSERT_TRUE(program->initWithFilenames(dir_ + "tint.vsh", dir_ + "tint.fsh"));
    program->bindPredefinedVertexAttribs();
    ASSERT_TRUE(program->link());
    EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR), -1) << "unused by the shader";
    EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION),
              static_cast<int>(GLProgram::VERTEX_ATTRIB_POSITION));
    EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD),
              static_cast<int>(GLProgram::VERTEX_ATTRIB_TEX_COORD));
    program->release();
}

// One failing build: two file names relative to dir_ and the text the log must contain. The name
// becomes part of the test's name, so it must be unique and hold only characters that gtest
// accepts there.
struct BadProgramCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* logged;
};

// gtest finds this overload through the argument's namespace and prints the readable name instead
// of the raw bytes of the struct.
void PrintTo(const BadProgramCase& c, std::ostream* os) { *os << c.name; }

// Each row pairs one bad file with one good one, so the logged name shows which of the two was
// blamed.
const BadProgramCase kBadPrograms[] = {
    {"MissingVertexFile", "nope.vsh", "tint.fsh", "nope.vsh"},
    {"MissingFragmentFile", "tint.vsh", "nope.fsh", "nope.fsh"},
    {"FragmentDoesNotCompile", "tint.vsh", "broken.fsh", "broken.fsh"},
};

class BadProgramTest : public GLProgramTest, public ::testing::WithParamInterface<BadProgramCase> {};

TEST_P(BadProgramTest, GivesNullAndLogsTheFile)
{
    const BadProgramCase& c = GetParam();
    LogCapture log;
    EXPECT_EQ(GLProgram::createWithFilenames(dir_ + c.vertex, dir_ + c.fragment), nullptr);
    EXPECT_TRUE(log.contains(c.logged)) << c.name;
}

// Without the lambda gtest would number the cases; with it a failure reads like
// Table/BadProgramTest.GivesNullAndLogsTheFile/MissingVertexFile.
INSTANTIATE_TEST_SUITE_P(Table, BadProgramTest, ::testing::ValuesIn(kBadPrograms),
                         [](const ::testing::TestParamInfo<BadProgramCase>& p) { return p.param.name; });

} // namespace
