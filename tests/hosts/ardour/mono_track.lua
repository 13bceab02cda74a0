-- Lamentine on mono tracks in Ardour (ardour7-lua, Dummy backend): a new
-- session with one track of one input and two outputs per plug-in to try
-- (MONO_PLUGINS: "format<TAB>id" lines), each with the plug-in as its only
-- processor. Writes to MONO_RESULT, per track, how Ardour connected the
-- plug-in: the streams into and out of the insert, the plug-in's own
-- ("natural") input and output counts, and the track's outputs.

collectgarbage ("stop")
local out = assert (io.open (assert (os.getenv ("MONO_RESULT")), "w"))
local function emit (...)
	local t = table.pack (...)
	for i = 1, t.n do t[i] = tostring (t[i]) end
	out:write (table.concat (t, "\t", 1, t.n), "\n")
	out:flush ()
end

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
if not backend then emit ("fatal", "no Dummy backend") os.exit (1) end
backend:set_buffer_size (1024)
if not create_session (assert (os.getenv ("MONO_SESSION")), "mono", 48000) then
	emit ("fatal", "could not create the session") os.exit (1)
end

for line in assert (os.getenv ("MONO_PLUGINS")):gmatch ("[^\n]+") do
	local format, id = line:match ("^(%S+)\t(.+)$")
	local ptype = format == "vst3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
	local name = format .. " " .. id
	local list = Session:new_audio_track (1, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
	                                      ARDOUR.TrackMode.Normal, true)
	local track = list:front ()
	local plugin = ARDOUR.LuaAPI.new_plugin (Session, id, ptype, "")
	if plugin:isnil () then
		emit ("missing", format, id)
	elseif track:add_processor_by_index (plugin, 0, nil, true) ~= 0 then
		emit ("refused", format, id)
	else
		local insert = plugin:to_insert ()
		emit ("track", format, id, insert:input_streams ():n_audio (), insert:output_streams ():n_audio (),
		      insert:natural_input_streams ():n_audio (), insert:natural_output_streams ():n_audio (),
		      track:n_outputs ():n_audio ())
	end
end
Session:save_state ("", false, false, false, false, false)
emit ("done")
out:close ()
io.stdout:flush ()
os.exit (0)
