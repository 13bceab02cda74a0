"""Questions to lilv, the library behind lv2ls, lv2info and most LV2 hosts
(Ardour, Audacity and jalv among them), through ctypes: Debian 12 packages
no Python binding for it, and lv2info 0.24 prints neither a port's unit nor
its scale points."""
import ctypes
import ctypes.util
import os

LV2_CORE = "http://lv2plug.in/ns/lv2core#"
UNITS = "http://lv2plug.in/ns/extensions/units#"


class Lilv:
    def __init__(self, lv2_path):
        os.environ["LV2_PATH"] = str(lv2_path)
        name = ctypes.util.find_library("lilv-0") or "liblilv-0.so.0"
        lib = self.lib = ctypes.CDLL(name)
        vp, cp = ctypes.c_void_p, ctypes.c_char_p
        sigs = {
            "lilv_world_new": ([], vp), "lilv_world_free": ([vp], None),
            "lilv_world_load_all": ([vp], None),
            "lilv_world_get_all_plugins": ([vp], vp),
            "lilv_new_uri": ([vp, cp], vp), "lilv_node_free": ([vp], None),
            "lilv_plugins_get_by_uri": ([vp, vp], vp),
            "lilv_plugin_get_name": ([vp], vp),
            "lilv_plugin_get_required_features": ([vp], vp),
            "lilv_plugin_get_uri": ([vp], vp),
            "lilv_world_find_nodes": ([vp, vp, vp, vp], vp),
            "lilv_world_get": ([vp, vp, vp, vp], vp),
            "lilv_nodes_begin": ([vp], vp), "lilv_nodes_next": ([vp, vp], vp),
            "lilv_nodes_is_end": ([vp, vp], ctypes.c_bool), "lilv_nodes_get": ([vp, vp], vp),
            "lilv_nodes_free": ([vp], None),
            "lilv_node_as_uri": ([vp], cp), "lilv_node_as_string": ([vp], cp),
            "lilv_node_as_float": ([vp], ctypes.c_float),
            "lilv_node_is_float": ([vp], ctypes.c_bool), "lilv_node_is_int": ([vp], ctypes.c_bool),
            "lilv_node_as_int": ([vp], ctypes.c_int),
            "lilv_plugin_get_num_ports": ([vp], ctypes.c_uint32),
            "lilv_plugin_get_port_by_index": ([vp, ctypes.c_uint32], vp),
            "lilv_port_get_symbol": ([vp, vp], vp), "lilv_port_get_name": ([vp, vp], vp),
            "lilv_port_is_a": ([vp, vp, vp], ctypes.c_bool),
            "lilv_port_has_property": ([vp, vp, vp], ctypes.c_bool),
            "lilv_port_get": ([vp, vp, vp], vp),
            "lilv_port_get_range": ([vp, vp, ctypes.POINTER(vp), ctypes.POINTER(vp), ctypes.POINTER(vp)], None),
            "lilv_port_get_scale_points": ([vp, vp], vp),
            "lilv_scale_points_begin": ([vp], vp), "lilv_scale_points_next": ([vp, vp], vp),
            "lilv_scale_points_is_end": ([vp, vp], ctypes.c_bool),
            "lilv_scale_points_get": ([vp, vp], vp),
            "lilv_scale_point_get_label": ([vp], vp), "lilv_scale_point_get_value": ([vp], vp),
        }
        for fn, (args, res) in sigs.items():
            f = getattr(lib, fn)
            f.argtypes, f.restype = args, res
        self.world = lib.lilv_world_new()
        lib.lilv_world_load_all(self.world)
        self.plugins = lib.lilv_world_get_all_plugins(self.world)

    def uri(self, s):
        return self.lib.lilv_new_uri(self.world, s.encode())

    def _list(self, nodes):
        out = []
        if not nodes:
            return out
        it = self.lib.lilv_nodes_begin(nodes)
        while not self.lib.lilv_nodes_is_end(nodes, it):
            out.append(self.lib.lilv_nodes_get(nodes, it))
            it = self.lib.lilv_nodes_next(nodes, it)
        return out

    def plugin(self, uri):
        return self.lib.lilv_plugins_get_by_uri(self.plugins, self.uri(uri))

    def required_features(self, plugin):
        return [self.lib.lilv_node_as_uri(n).decode()
                for n in self._list(self.lib.lilv_plugin_get_required_features(plugin))]

    def _number(self, node):
        if not node:
            return None
        if self.lib.lilv_node_is_float(node):
            return float(self.lib.lilv_node_as_float(node))
        if self.lib.lilv_node_is_int(node):
            return float(self.lib.lilv_node_as_int(node))
        return None

    def ports(self, plugin_uri):
        """The plug-in's ports in index order: dicts with index, symbol, name,
        kinds (a set of "input", "output", "audio", "control"), minimum,
        maximum, default, unit (the units: URI or None), properties (lv2:
        port properties by their local name), designation and scale points
        ({value: label})."""
        lib = self.lib
        plugin = self.plugin(plugin_uri)
        if not plugin:
            return []
        kinds = {k: self.uri(LV2_CORE + c) for k, c in
                 (("input", "InputPort"), ("output", "OutputPort"), ("audio", "AudioPort"),
                  ("control", "ControlPort"))}
        properties = {k: self.uri(LV2_CORE + k) for k in ("integer", "toggled", "enumeration")}
        unit_p, designation_p = self.uri(UNITS + "unit"), self.uri(LV2_CORE + "designation")
        out = []
        for i in range(lib.lilv_plugin_get_num_ports(plugin)):
            port = lib.lilv_plugin_get_port_by_index(plugin, i)
            lo, hi, de = ctypes.c_void_p(), ctypes.c_void_p(), ctypes.c_void_p()
            lib.lilv_port_get_range(plugin, port, ctypes.byref(de), ctypes.byref(lo), ctypes.byref(hi))
            unit = lib.lilv_port_get(plugin, port, unit_p)
            designation = lib.lilv_port_get(plugin, port, designation_p)
            points = {}
            sp = lib.lilv_port_get_scale_points(plugin, port)
            if sp:
                it = lib.lilv_scale_points_begin(sp)
                while not lib.lilv_scale_points_is_end(sp, it):
                    point = lib.lilv_scale_points_get(sp, it)
                    points[self._number(lib.lilv_scale_point_get_value(point))] = \
                        lib.lilv_node_as_string(lib.lilv_scale_point_get_label(point)).decode()
                    it = lib.lilv_scale_points_next(sp, it)
            out.append({
                "index": i,
                "symbol": lib.lilv_node_as_string(lib.lilv_port_get_symbol(plugin, port)).decode(),
                "name": lib.lilv_node_as_string(lib.lilv_port_get_name(plugin, port)).decode(),
                "kinds": {k for k, n in kinds.items() if lib.lilv_port_is_a(plugin, port, n)},
                "minimum": self._number(lo.value), "maximum": self._number(hi.value),
                "default": self._number(de.value),
                "unit": lib.lilv_node_as_uri(unit).decode() if unit else None,
                "designation": lib.lilv_node_as_uri(designation).decode() if designation else None,
                "properties": {k for k, n in properties.items() if lib.lilv_port_has_property(plugin, port, n)},
                "scale_points": points,
            })
        return out
