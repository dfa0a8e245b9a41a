-- Run by scripts/ardour-editor-cost through ardour7-lua (Ardour's headless Lua session, dummy
-- backend): a session "cost" with one stereo track "kv" holding the plug-ins named in KV_PLUGINS
-- (separated by spaces), in that order, for Ardour's GUI to open. Prints
-- "ID <plug-in> <track> <plug-in insert>" for each, "FAIL ..." for one Ardour does not know,
-- then "done".

local function say (text)
	print (text)
	io.stdout:flush ()
end

if not create_session (os.getenv ("KV_SESSION_DIR"), "cost", 48000) then
	say ("FAIL no session at " .. os.getenv ("KV_SESSION_DIR"))
	quit ()
end

local track = Session:new_audio_track (2, 2, nil, 1, "kv", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true, false):front ()

for name in os.getenv ("KV_PLUGINS"):gmatch ("%S+") do
	local proc = ARDOUR.LuaAPI.new_plugin (Session, name, ARDOUR.PluginType.VST3, "")
	if proc:isnil () then
		say ("FAIL " .. name .. ": Ardour does not know the plug-in (VST3 scan)")
	else
		track:add_processor_by_index (proc, -1, nil, true)
		say ("ID " .. name .. " " .. track:to_stateful ():id ():to_s () .. " " .. proc:to_stateful ():id ():to_s ())
	end
end

Session:save_state ("", false, false, false, false, false)
close_session ()
say ("done")
quit ()
