"""Edits parts of a JSON file in place, keeping every other byte of it as it was.

A scene file is shared by several tools and people; each owns some objects or fields. Loading the whole
file and dumping it again would rewrite everyone's numbers and layout, so this module parses the text
into nodes that remember where they sit, and replaces only the spans asked for. New values are written
in the file's own indentation.
"""
import json


class Node:
    """A JSON value and the [start, end) span of its text."""

    __slots__ = ("kind", "start", "end", "members", "items", "value")

    def __init__(self, kind, start):
        self.kind = kind  # "object", "array" or "scalar"
        self.start = start
        self.end = start
        self.members = []  # objects: (key, node) in file order
        self.items = []  # arrays: nodes
        self.value = None  # scalars: the Python value

    def get(self, key):
        for k, v in self.members:
            if k == key:
                return v
        return None

    def scalar(self, key, default=None):
        v = self.get(key)
        return v.value if v is not None and v.kind == "scalar" else default


class _Parser:
    def __init__(self, text):
        self.text = text
        self.i = 0

    def fail(self, what):
        line = self.text.count("\n", 0, self.i) + 1
        raise ValueError(f"line {line}: {what}")

    def ws(self):
        t, n = self.text, len(self.text)
        while self.i < n and t[self.i] in " \t\r\n":
            self.i += 1

    def value(self):
        self.ws()
        if self.i >= len(self.text):
            self.fail("unexpected end")
        c = self.text[self.i]
        if c == "{":
            return self.obj()
        if c == "[":
            return self.arr()
        node = Node("scalar", self.i)
        node.value, end = json.JSONDecoder().raw_decode(self.text, self.i)
        self.i = node.end = end
        return node

    def obj(self):
        node = Node("object", self.i)
        self.i += 1
        self.ws()
        if self.text.startswith("}", self.i):
            self.i += 1
            node.end = self.i
            return node
        while True:
            self.ws()
            if not self.text.startswith('"', self.i):
                self.fail("expected a key")
            key, self.i = json.decoder.scanstring(self.text, self.i + 1)
            self.ws()
            if not self.text.startswith(":", self.i):
                self.fail("expected ':'")
            self.i += 1
            node.members.append((key, self.value()))
            self.ws()
            if self.text.startswith(",", self.i):
                self.i += 1
                continue
            if self.text.startswith("}", self.i):
                self.i += 1
                node.end = self.i
                return node
            self.fail("expected ',' or '}'")

    def arr(self):
        node = Node("array", self.i)
        self.i += 1
        self.ws()
        if self.text.startswith("]", self.i):
            self.i += 1
            node.end = self.i
            return node
        while True:
            node.items.append(self.value())
            self.ws()
            if self.text.startswith(",", self.i):
                self.i += 1
                continue
            if self.text.startswith("]", self.i):
                self.i += 1
                node.end = self.i
                return node
            self.fail("expected ',' or ']'")


def parse(text):
    p = _Parser(text)
    root = p.value()
    p.ws()
    if p.i != len(text):
        p.fail("trailing text")
    return root


class Document:
    """A JSON text with edits queued against its original spans and applied together."""

    def __init__(self, text):
        self.text = text
        self.root = parse(text)
        self.unit = self._indent_unit()
        self.edits = []  # (start, end, replacement)

    def _indent_unit(self):
        for line in self.text.splitlines()[1:]:
            stripped = line.lstrip(" ")
            if stripped:
                return max(1, len(line) - len(stripped))
        return 1

    def _line_indent(self, pos):
        begin = self.text.rfind("\n", 0, pos) + 1
        end = begin
        while end < len(self.text) and self.text[end] == " ":
            end += 1
        return self.text[begin:end]

    def dump(self, value, indent):
        body = json.dumps(value, indent=self.unit)
        return body.replace("\n", "\n" + indent)

    def replace(self, node, value):
        """The node's text becomes `value`, laid out at the node's indentation."""
        text = self.dump(value, self._line_indent(node.start))
        if self.text[node.start:node.end] != text:
            self.edits.append((node.start, node.end, text))

    def set_member(self, obj, key, value):
        """Sets `key` of the object node, adding it after the last member when it is missing."""
        node = obj.get(key)
        if node is not None:
            self.replace(node, value)
            return
        if not obj.members:
            inner = self._line_indent(obj.start) + " " * self.unit
            text = "{\n" + inner + json.dumps(key) + ": " + self.dump(value, inner) + "\n"
            text += self._line_indent(obj.start) + "}"
            self.edits.append((obj.start, obj.end, text))
            return
        last = obj.members[-1][1]
        indent = self._line_indent(self._key_start(obj, last))
        text = ",\n" + indent + json.dumps(key) + ": " + self.dump(value, indent)
        self.edits.append((last.end, last.end, text))

    def _key_start(self, obj, value_node):
        # The key of a member sits on the line where its value begins, or before it.
        return self.text.rfind('"', obj.start, self.text.rfind(":", obj.start, value_node.start))

    def append_item(self, arr, value):
        if not arr.items:
            inner = self._line_indent(arr.start) + " " * self.unit
            text = "[\n" + inner + self.dump(value, inner) + "\n" + self._line_indent(arr.start) + "]"
            self.edits.append((arr.start, arr.end, text))
            return
        last = arr.items[-1]
        indent = self._line_indent(last.start)
        self.edits.append((last.end, last.end, ",\n" + indent + self.dump(value, indent)))

    def result(self):
        out = self.text
        for start, end, text in sorted(self.edits, key=lambda e: (e[0], e[1]), reverse=True):
            out = out[:start] + text + out[end:]
        return out


def walk_objects(node):
    """Every scene object node (anything with a "name" inside "objects"/"children"), depth first."""
    for key in ("objects", "children"):
        arr = node.get(key) if node.kind == "object" else None
        if arr is None or arr.kind != "array":
            continue
        for item in arr.items:
            if item.kind == "object":
                yield item
                yield from walk_objects(item)


def components_of(obj, type_name):
    comps = obj.get("components")
    if comps is None or comps.kind != "array":
        return []
    return [c for c in comps.items if c.kind == "object" and c.scalar("type") == type_name]


def find_component(root, type_name):
    """The first component of `type_name` in the scene, with the object that holds it."""
    for obj in walk_objects(root):
        for comp in components_of(obj, type_name):
            return obj, comp
    return None, None


def child_named(node, name):
    for key in ("objects", "children"):
        arr = node.get(key)
        if arr is None or arr.kind != "array":
            continue
        for item in arr.items:
            if item.kind == "object" and item.scalar("name") == name:
                return item
    return None
