-- A hook of Ardour's GUI on its one-second timer, installed by scripts/ardour-presets in the
-- run's private configuration: once the session has had ten seconds to open (the plug-ins'
-- windows open with it), it loads each plug-in's "kv-preset-check" preset on Ardour's GUI
-- thread, as its Presets menu does, then writes what Ardour shows to $HOME/result.

local saved = 0.25
local ticks = 0
local out = io.open (os.getenv ("HOME") .. "/result", "w")

local function say (text)
	out:write (text .. "\n")
	out:flush ()
end

local function insertOf (name)
	return Session:route_by_name (name):nth_plugin (0)
end

return function (signal, ref, ...)
	ticks = ticks + 1

	if ticks == 10 then
		for _, name in ipairs ({ "Wendrax", "Lumora", "Tessik" }) do
			local plugin = insertOf (name):to_insert ():plugin (0)
			say (name .. ": loading the preset")
			say (name .. ": load " .. tostring (plugin:load_preset (plugin:preset_by_label ("kv-preset-check"))))
		end
	elseif ticks == 13 then
		for _, name in ipairs ({ "Wendrax", "Lumora", "Tessik" }) do
			local value = ARDOUR.LuaAPI.get_processor_param (insertOf (name), 0, true)
			if math.abs (value - saved) < 1e-3 then
				say (name .. ": loaded with its editor open, first parameter " .. value)
			else
				say ("FAIL " .. name .. ": first parameter " .. value .. " (saved " .. saved .. ")")
			end
		end
		say ("done")
	end
end
