-- One headless Ardour run for the host tests, executed by ardour7-lua.
--
-- What to do comes from a plan (a Lua file returning a table, written by
-- hostlib/ardour.py; its path is in HOSTTEST_PLAN). What Ardour reports goes
-- to the plan's result file as tab-separated lines, which the Python side
-- reads and checks; this script only stops for what keeps it from going on
-- (no backend, no plug-in, an export that did not run).
--
-- plan.mode:
--   "create"  a new session: a track "calibration" with the test player
--             alone, and one track per row of the test table with the player
--             followed by the plug-in. Lists the plug-in's parameters as
--             Ardour shows them, sets every track's parameters to its row's
--             values through Ardour, and saves.
--   "resave"  loads the saved session and saves it as plan.snapshot.
--   "presets" a new session with one track and the plug-in alone: lists the
--             number of parameters it exports and the presets Ardour offers
--             for it (each of plan.expect that it finds by label), then loads
--             each of plan.load by its label and lists the parameters after it;
--             sets plan.tweak on top of the last and saves.
--   "export"  loads the saved session (so every value comes back from the
--             saved state), optionally saves it as a new snapshot and lists
--             one track's parameters, then exports one track through the
--             plug-in, with the other tracks switched off.
--
-- Each export is a process of its own. Ardour 7.3 corrupts its heap when a
-- Lua script runs a second SimpleExport or lets one be garbage-collected
-- (crashes in ~ExportProfileManager and in the export graph's teardown, about
-- one run in three), and its close_session() can hang after a session was
-- loaded into a process that had closed another. It also crashes or hangs
-- now and then while quitting, with its engine thread still running; so the
-- script writes "done" as soon as its work is on disk, and the Python side
-- ends the process if it has not left a few seconds later.

collectgarbage ("stop")

local plan = dofile (assert (os.getenv ("HOSTTEST_PLAN"), "HOSTTEST_PLAN is not set"))

local out = assert (io.open (plan.result, "w"))
local function emit (...)
	local t = table.pack (...)
	for i = 1, t.n do t[i] = tostring (t[i]) end
	out:write (table.concat (t, "\t", 1, t.n), "\n")
	out:flush ()
end
-- The work is on disk: say so, and leave without tearing the session (or an
-- export) down (see the top).
local function finish ()
	emit ("done")
	out:close ()
	io.stdout:flush ()
	os.exit (0)
end
-- "fatal": running Ardour again would fail the same way; "failed": it might not
local function fail (msg, transient)
	emit (transient and "failed" or "fatal", msg)
	out:close ()
	error (msg)
end

local PLAYER = "Host Test Player"
local HEADER = 16          -- must match host_test_player.lua
local MAXS = 48000 * 12

-- Engine and session ------------------------------------------------------------

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
if not backend then
	fail ("Ardour offers no Dummy backend (is hide-dummy-backend 0 in the config?)")
end
backend:set_buffer_size (plan.block)

local session
if plan.mode == "create" or plan.mode == "presets" then
	session = create_session (plan.session_dir, plan.session_name, plan.rate)
else
	session = load_session (plan.session_dir, plan.session_name)
end
if not session then
	fail ("could not " .. plan.mode .. " session " .. plan.session_dir, true)
end
emit ("engine", AudioEngine:current_backend_name (), Session:nominal_sample_rate (), Session:get_block_size ())

-- Helpers ---------------------------------------------------------------------------

local function find_processor (route, name)
	local i = 0
	while true do
		local p = route:nth_plugin (i)
		if p:isnil () then return nil end
		if p:name () == name then return p end
		i = i + 1
	end
end

local function track (name)
	local r = Session:route_by_name (name)
	if r:isnil () then fail ("the session has no track " .. name) end
	return r
end

-- Parameters are the plug-in's control input ports: a VST3's take
-- normalised 0-1 values, an LV2's plain values in their own units. Each
-- format adds a host bypass control last (VST3 "Bypass", LV2 "Enabled").

local function parameter_controls (plugin)
	local pl = plugin:to_insert ():plugin (0)
	local list = {}
	local k = 0
	for j = 0, pl:parameter_count () - 1 do
		if pl:parameter_is_control (j) and pl:parameter_is_input (j) then
			local pd = ARDOUR.ParameterDescriptor ()
			local _, t = pl:get_parameter_descriptor (j, pd)
			local d = t[2]
			list[#list + 1] = { index = k, name = pl:parameter_label (j), lower = d.lower, upper = d.upper,
			                    normal = d.normal, value = (ARDOUR.LuaAPI.get_processor_param (plugin, k, true)) }
			k = k + 1
		end
	end
	return list
end

local function list_parameters (plugin, track_name)
	for _, c in ipairs (parameter_controls (plugin)) do
		emit ("param", track_name, c.index, c.name, c.lower, c.upper, c.normal, c.value)
	end
end

local function set_parameters (plugin, track_name, settings)
	local by_name = {}
	for _, c in ipairs (parameter_controls (plugin)) do by_name[c.name] = c end
	for _, s in ipairs (settings) do
		local c = by_name[s.name]
		if not c then fail ("the plug-in has no parameter named '" .. s.name .. "'") end
		local value = plan.format == "vst3" and s.normalised or s.plain
		ARDOUR.LuaAPI.set_processor_param (plugin, c.index, value)
		emit ("set", track_name, s.name, s.plain, (ARDOUR.LuaAPI.get_processor_param (plugin, c.index, true)))
	end
end

-- Create -------------------------------------------------------------------------

if plan.mode == "create" then
	local ptype = plan.format == "vst3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
	local listed = false
	for _, t in ipairs (plan.tracks) do
		local list = Session:new_audio_track (2, 2, nil, 1, t.name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
		local tr = list:front ()
		-- the Dummy backend's inputs would otherwise be monitored while stopped
		tr:input ():disconnect_all (nil)
		local player = ARDOUR.LuaAPI.new_luaproc (Session, PLAYER)
		if player:isnil () then fail ("Lua DSP '" .. PLAYER .. "' not found in the scripts folder") end
		if tr:add_processor_by_index (player, 0, nil, true) ~= 0 then fail ("could not add the player to " .. t.name) end
		if t.plugin then
			local plugin = ARDOUR.LuaAPI.new_plugin (Session, plan.plugin_id, ptype, "")
			if plugin:isnil () then fail ("Ardour did not find the " .. plan.format .. " plug-in " .. plan.plugin_id) end
			if tr:add_processor_by_index (plugin, 1, nil, true) ~= 0 then fail ("could not add the plug-in to " .. t.name) end
			if not listed then
				local info = plugin:to_insert ():plugin (0):get_info ()
				emit ("plugin", plugin:name (), info.unique_id, info.path, plan.format)
				-- as Ardour shows them on a new instance, before anything is set
				list_parameters (plugin, t.name)
				listed = true
			end
			set_parameters (plugin, t.name, t.params)
		end
	end
	-- parameter changes reach the plug-ins in the next process cycles
	ARDOUR.LuaAPI.usleep (500000)
	Session:save_state ("", false, false, false, false, false)
	emit ("saved", plan.session_name)
	finish ()
end

-- Presets ----------------------------------------------------------------------------
-- The factory presets as Ardour finds them (a VST3's program list, an LV2's
-- preset files), loaded by label as a user picks one from the plug-in's menu.

if plan.mode == "presets" then
	local ptype = plan.format == "vst3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
	local tr = Session:new_audio_track (2, 2, nil, 1, "presets", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
	tr:input ():disconnect_all (nil)
	local plugin = ARDOUR.LuaAPI.new_plugin (Session, plan.plugin_id, ptype, "")
	if plugin:isnil () then fail ("Ardour did not find the " .. plan.format .. " plug-in " .. plan.plugin_id) end
	if tr:add_processor_by_index (plugin, 0, nil, true) ~= 0 then fail ("could not add the plug-in") end
	local pl = plugin:to_insert ():plugin (0)
	local info = pl:get_info ()
	-- every parameter the plug-in exports, hidden ones included
	emit ("plugin", plugin:name (), info.unique_id, info.path, plan.format, pl:parameter_count ())
	-- what Ardour lists without an instance (an LV2's preset files), then
	-- each expected label as the instance's own preset menu finds it (a
	-- VST3's program list)
	for pr in info:get_presets (false):iter () do
		emit ("listed", pr.label, pr.uri, pr.user)
	end
	for _, label in ipairs (plan.expect) do
		local pr = pl:preset_by_label (label)
		if pr and pr.valid then emit ("preset", pr.label, pr.uri, pr.user) end
	end
	for _, label in ipairs (plan.load) do
		local pr = pl:preset_by_label (label)
		if not pr or not pr.valid then fail ("no preset labelled " .. label) end
		if not pl:load_preset (pr) then fail ("Ardour could not load the preset " .. label) end
		-- values a preset sets reach the controls in the next process cycles
		ARDOUR.LuaAPI.usleep (500000)
		emit ("loaded", label, pl:last_preset ().label)
		list_parameters (plugin, label)
	end
	-- a user's change after the last preset, which the saved session must keep
	set_parameters (plugin, "presets", plan.tweak)
	ARDOUR.LuaAPI.usleep (500000)
	Session:save_state ("", false, false, false, false, false)
	emit ("saved", plan.session_name)
	finish ()
end

-- Resave -----------------------------------------------------------------------------
-- Loads the session and saves it as a new snapshot, as a user who opens an old
-- project and saves it does.

if plan.mode == "resave" then
	Session:save_state (plan.snapshot, false, false, false, false, false)
	emit ("saved", plan.snapshot)
	finish ()
end

-- Export ---------------------------------------------------------------------------

local row = plan.export
local target = track (row.track)
local plugin = nil
if row.plugin then
	plugin = find_processor (target, plan.plugin_name)
	if not plugin then fail ("track " .. row.track .. " has no processor named " .. plan.plugin_name) end
	local info = plugin:to_insert ():plugin (0):get_info ()
	emit ("plugin", plugin:name (), info.unique_id, info.path, plan.format)
end

if plan.snapshot then
	-- a new snapshot, saved before anything else happens, so that every
	-- plug-in writes its state again as it came back from the saved session
	Session:save_state (plan.snapshot, false, false, false, false, false)
	emit ("saved", plan.snapshot)
	list_parameters (plugin, row.track)
end

-- Only the target track plays; the others are switched off, so they neither
-- sound nor cost time. The target track's plug-in is left alone: it has been
-- running on silence since the session was loaded.
for r in Session:get_routes ():iter () do
	if not r:to_track ():isnil () and r:name () ~= row.track then
		r:set_active (false, nil)
	end
end

-- Switching routes off rebuilds Ardour's process graph; an export started
-- while that settles crashed one run in ten or so.
ARDOUR.LuaAPI.usleep (700000)

local player = find_processor (target, PLAYER)
if not player then fail ("track " .. row.track .. " lost its player") end
local shm = player:to_insert ():plugin (0):to_luaproc ():shmem ()

do
	if row.input_frames > MAXS then fail ("signal longer than the player holds: " .. row.input) end
	local f = assert (io.open (row.input, "rb"))
	local data = f:read ("a")
	f:close ()
	if #data ~= 8 * row.input_frames then fail ("unexpected size of " .. row.input) end
	local samples = shm:to_float (HEADER):array ()
	local unpack = string.unpack
	for c = 0, 1 do
		local src, dst = 1 + 4 * c * row.input_frames, c * MAXS
		for k = 1, row.input_frames do
			samples[dst + k] = unpack ("<f", data, src)
			src = src + 4
		end
	end
	shm:to_int (0):array ()[1] = row.input_frames
end

local e = Session:simple_export ()
e:set_folder (row.folder)
e:set_range (0, row.frames)
if not e:set_preset (plan.export_preset) then fail ("export preset " .. plan.export_preset .. " not found") end
if not e:run_export () then fail ("export to " .. row.folder .. " failed", true) end

local hdr = shm:to_int (0):array ()
emit ("export", row.name, row.folder, row.frames, hdr[4])
finish ()
