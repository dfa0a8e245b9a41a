/*
 * Builds Wendrax's English and Spanish help texts from nested lists of string literals. Each inner
 * list is a paragraph of lines, and join turns the outer list into one juce::String. Every line
 * ends with a line break, and each paragraph after the first is preceded by one extra break, which
 * leaves an empty line between paragraphs. Each call builds a new String from the same literals.
 */
#include "wendrax/editor/WendraxHelpText.h"

#include <initializer_list>

namespace
{
    using Paragraph = std::initializer_list<const char*>;

    // Lines joined with line breaks, paragraphs separated by an empty line, a final line break.
    juce::String join (std::initializer_list<Paragraph> paragraphs)
    {
        // Starts empty, and that emptiness is what tells the loop whether a separator is due yet.
        juce::String text;

        for (const auto& paragraph : paragraphs)
        {
            // A separator is added only once something has been written, so an empty leading
            // paragraph adds nothing. An empty paragraph later in the list still adds its break,
            // so the next paragraph follows two empty lines instead of one.
            if (text.isNotEmpty())
                text << "\n";

            // Every line gets its own break, the last one included, so the text ends with a line
            // break. For example, {{"a","b"},{"c"}} becomes "a\nb\n\nc\n".
            for (const auto* line : paragraph)
                text << line << "\n";
        }

        // An empty list of paragraphs gives an empty string.
        return text;
    }
}

namespace WendraxHelpText
{
    // Each paragraph's first line is its heading, and the last paragraph is a single line.
    juce::String english()
    {
        // The nested braces build temporary initializer lists of pointers to string literals.
        // Their backing arrays live until the end of this full expression, which is long enough
        // for join to read them.
        return join ({
            { "Wendrax",
              "Tool for adjusting and shaping stereo audio." },
            { "Shortcuts",
              "Shift + drag: Precision mode",
              "Scroll wheel: Change value by steps",
              "Double click: Type value manually",
              "Ctrl + double click: Reset to default",
              "Shift + double click: Link (gold)",
              "Alt + double click: Inverted link (violet)",
              "Alt + right click: Meter settings",
              "Shift + click: Hold peak value mode" },
            { "All-pass filter (APF)",
              "Shifts the phase of the signal without changing",
              "its volume or frequency content. Used to correct",
              "phase alignment between L and R channels, or to",
              "creatively alter the stereo image." },
            { "Phase knob",
              "controls how much phase rotation is applied at",
              "the selected frequency (0 = off, 180 = max)." },
            { "Frequency",
              "selects the transition frequency. Frequencies",
              "below Freq are less affected, frequencies above",
              "receive more rotation." },
            { "1st order (shelf)",
              "produces a gradual transition across the spectrum." },
            { "2nd order (bell)",
              "concentrates the transition around Freq,",
              "where Q controls how narrow or wide it is.",
              "Higher Q = more focused correction." },
            { "Asymmetry",
              "Controls the volume balance between left and right",
              "channels while keeping the center image untouched.",
              "Positive values boost the right side and attenuate",
              "the left. Negative values do the opposite. Unlike",
              "Pan, Asymmetry preserves the phantom center.",
              "Range: -90 to +90 deg." },
            { "Rotation",
              "Rotates the entire stereo field. At 0 the image is",
              "centered. Positive values rotate to the right,",
              "negative to the left. Unlike Asymmetry, Rotation",
              "moves everything including the center. Useful for",
              "correcting off-center mixes or creative spatial",
              "effects. Range: -45 to +45 deg." },
            { "A/B/C",
              "A, B, C: Switch between 3 snapshots",
              "->A: Copy current settings to slot A" },
            { "Kestrovane - Wendrax v2.0.0" },
        });
    }

    // Holds the same 11 paragraphs in the same order as english(), but the body lines are wrapped
    // at different points.
    juce::String spanish()
    {
        return join ({
            { "Wendrax",
              "Herramienta para ajustar y moldear audios en estereo." },
            { "Atajos",
              "Shift + arrastrar: Modo precision",
              "Rueda del raton: Cambia el valor por pasos",
              "Doble click: Escribe el valor manualmente",
              "Ctrl + doble click: Reinicia al valor predeterminado",
              "Shift + doble click: Enlace (Link) dorado",
              "Alt + doble click: Enlace (Link) invertido violeta",
              "Alt + click derecho: Configuracion de medidores",
              "Shift + click: Sostenimiento del valor pico" },
            { "All-pass filter (APF)",
              "Desplaza la fase de la senal sin cambiar su volumen",
              "ni su contenido de frecuencias. Se usa para corregir",
              "la alineacion de fase entre los canales L y R, o para",
              "alterar creativamente la imagen estereo." },
            { "El potenciometro Fase",
              "controla cuanta rotacion de fase se aplica en la",
              "frecuencia seleccionada (0 = desactivado, 180 = max)." },
            { "Frecuencia",
              "selecciona la frecuencia de transicion. Las",
              "frecuencias por debajo de Freq quedan menos afectadas,",
              "las de arriba reciben mayor rotacion." },
            { "1er orden (shelf)",
              "produce una transicion gradual a lo largo del espectro." },
            { "2do orden (bell)",
              "concentra la transicion alrededor de",
              "Freq, donde Q controla que tan estrecha o ancha es.",
              "Mayor Q = correccion mas concentrada." },
            { "Asymmetry",
              "Controla el balance de volumen entre los canales",
              "izquierdo y derecho manteniendo la imagen central",
              "intacta. Valores positivos aumentan el lado derecho",
              "y atenuan el izquierdo. Valores negativos hacen lo",
              "opuesto. A diferencia del Pan, Asymmetry preserva",
              "el centro fantasma. Rango: -90 a +90 deg." },
            { "Rotation",
              "Rota todo el campo estereo. En 0 la imagen esta",
              "centrada. Valores positivos rotan a la derecha,",
              "negativos a la izquierda. A diferencia de Asymmetry,",
              "Rotation mueve todo incluyendo el centro. Util para",
              "corregir mezclas descentradas o para efectos espaciales",
              "creativos. Rango: -45 a +45 deg." },
            { "A/B/C",
              "A, B, C: Cambia entre 3 snapshots",
              "->A: Copia la configuracion actual al slot A" },
            { "Kestrovane - Wendrax v2.0.0" },
        });
    }
}
