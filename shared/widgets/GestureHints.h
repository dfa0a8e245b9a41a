#pragma once

// The mouse gestures of the kit's knob and meter, one per line, in English or Spanish: the
// tooltips of both plug-ins' knobs and meters list them.
namespace GestureHints
{
    inline const char* knob (bool spanish) noexcept
    {
        return spanish ? "Shift + arrastrar: Modo precision\nRueda del raton: Cambia el valor por pasos\n"
                         "Doble click: Escribe el valor manualmente\nCtrl + doble click: Reinicia al valor predeterminado"
                       : "Shift + drag: Precision mode\nScroll wheel: Change value by steps\n"
                         "Double click: Type value manually\nCtrl + double click: Reset to default";
    }

    inline const char* meter (bool spanish) noexcept
    {
        return spanish ? "Alt + click derecho: Configuraciones\nShift + click: Sostenimiento del valor pico"
                       : "Alt + right click: Settings\nShift + click: Hold peak value";
    }
}
