-- Run by scripts/ardour-presets through ardour7-lua (Ardour's headless Lua session, dummy
-- backend). For each plug-in on a track of its own: its first parameter set, a user preset
-- saved, the parameter moved away. Then, headless, the preset is loaded through Ardour's preset
-- code (which holds a lock while the plug-in takes the state) and the value Ardour shows is
-- compared with the saved one; with KV_PREPARE set, the session is saved instead, for Ardour's
-- GUI to load the presets with the editors open (scripts/ardour-presets-hook.lua), and the IDs
-- of each track and plug-in are printed ("ID <plug-in> <track> <plug-in insert>").
-- Prints one line per step; a line "FAIL ..." for each plug-in that failed.

local dir = os.getenv ("KV_SESSION_DIR")
local prepare = os.getenv ("KV_PREPARE") ~= nil
local saved, moved = 0.25, 0.75

local function say (text)
	print (text)
	io.stdout:flush ()
end

if not create_session (dir, "presets", 48000) then
	say ("FAIL no session at " .. dir)
	quit ()
end

for _, name in ipairs ({ "Wendrax", "Lumora", "Tessik" }) do
	local tracks = Session:new_audio_track (2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
	                                        ARDOUR.TrackMode.Normal, true, false)
	local proc = ARDOUR.LuaAPI.new_plugin (Session, name, ARDOUR.PluginType.VST3, "")

	if proc:isnil () then
		say ("FAIL " .. name .. ": Ardour does not know the plug-in (VST3 scan)")
	else
		tracks:front ():add_processor_by_index (proc, -1, nil, true)
		local plugin = proc:to_insert ():plugin (0)

		-- The engine hands a value to the plug-in with its next cycles.
		ARDOUR.LuaAPI.set_processor_param (proc, 0, saved)
		sleep (0.5)
		local preset = plugin:save_preset ("kv-preset-check")
		ARDOUR.LuaAPI.set_processor_param (proc, 0, moved)
		sleep (0.5)

		if prepare then
			say ("ID " .. name .. " " .. tracks:front ():to_stateful ():id ():to_s () .. " "
			     .. proc:to_stateful ():id ():to_s ())
		else
			say (name .. ": loading the preset")
			local loaded = plugin:load_preset (preset)
			sleep (0.5)
			local value = ARDOUR.LuaAPI.get_processor_param (proc, 0, true)

			if loaded and math.abs (value - saved) < 1e-3 then
				say (name .. ": loaded, first parameter " .. value)
			else
				say ("FAIL " .. name .. ": load " .. tostring (loaded) .. ", first parameter " .. value
				     .. " (saved " .. saved .. ")")
			end
		end
	end
end

Session:save_state ("", false, false, false, false, false)
close_session ()
say ("done")
quit ()
