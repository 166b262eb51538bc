// IDCOpenGL: the OpenGL ES driver a drawing context may own for 3D frames. The engine makes no
// driver yet: the drawing context records the surface kind asked for and paints through the
// rasteriser or the platform.
#pragma once

class IDCOpenGL;
