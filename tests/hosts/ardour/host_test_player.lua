ardour {
	["type"]    = "dsp",
	name        = "Host Test Player",
	category    = "Utility",
	license     = "GPLv3",
	author      = "Lamentine host tests",
	description = [[Plays a stereo test signal that the session script wrote into this processor's shared memory, in step with the transport, and counts the silent samples processed before the transport rolled.]]
}

-- Ardour's Lua has no way to import an audio file into a session, and a DSP
-- script runs sandboxed (no io library), so the session script reads the test
-- signal and copies it into this processor's shared memory instead.
--
-- Shared memory layout (int32 header, then two channels of float32):
--   int[1]  frames to play; 0 means play silence
--   int[2]  reserved
--   int[3]  rolling cycles seen (for the log)
--   int[4]  silent samples processed since this processor started (or since
--           the transport last stopped) up to the first rolling cycle,
--           latched when rolling starts. The plug-in after it on the track
--           has processed these same cycles since the host prepared it when
--           the session was loaded (an LV2 also the periods Ardour ran it
--           for to measure its latency, see hostsuite.py), so this is the
--           silence a renderer must process first to be in the same state
--           when the export's first sample arrives.
--   float[HEADER + 1 ...]          left channel
--   float[HEADER + MAXS + 1 ...]   right channel

local HEADER = 16
local MAXS = 48000 * 12
local idle = 0
local was_rolling = false

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_init (rate)
	self:shmem():allocate (HEADER + 2 * MAXS)
	self:shmem():clear ()
end

function dsp_run (ins, outs, n_samples)
	local shm = self:shmem ()
	local hdr = shm:to_int (0):array ()
	for c = 1, #outs do
		ARDOUR.DSP.memset (outs[c], 0, n_samples)
	end

	if not Session:transport_rolling () then
		if was_rolling then
			idle = 0
			was_rolling = false
		end
		idle = idle + n_samples
		return
	end

	if not was_rolling then
		hdr[4] = idle
		was_rolling = true
	end
	hdr[3] = hdr[3] + 1

	local frames = hdr[1]
	local pos = Session:transport_sample ()
	if frames <= 0 or pos >= frames then
		return
	end
	local n = math.min (n_samples, frames - pos)
	for c = 1, #outs do
		ARDOUR.DSP.copy_vector (outs[c], shm:to_float (HEADER + (c - 1) * MAXS + pos), n)
	end
end
