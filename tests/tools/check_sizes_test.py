#!/usr/bin/env python3
"""Checks the scanner of tools/check_sizes.py on small sources written here."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_sizes  # noqa: E402


def body(lines):
    return "".join(f"  x += {i};\n" for i in range(lines))


class ScannerTest(unittest.TestCase):
    def lengths(self, text):
        return {name: length for name, _, length in check_sizes.long_functions(text)}

    def test_functions_in_namespaces_and_classes_are_measured(self):
        text = ("namespace a::b {\nnamespace {\nint f(int x) {\n" + body(10) + "  return x;\n}\n}  // namespace\n"
                "class C : public Base {\npublic:\n  void g() const override {\n" + body(3) + "  }\n};\n"
                "C::C(int v) : m_v(v), m_w{v} {\n" + body(5) + "}\n}\n")
        self.assertEqual(self.lengths(text), {"f": 13, "g": 5, "C::C": 7})

    def test_tables_of_data_do_not_count(self):
        table = "".join(f'    {{"key{i}", {i}}},\n' for i in range(200))
        text = ("const Entry kTable[] = {\n" + table + "};\n"
                "int lookup() {\n  static const Entry local[] = {\n" + table + "  };\n  return 0;\n}\n"
                "enum class E {\n" + "".join(f"  V{i},\n" for i in range(200)) + "};\n")
        self.assertEqual(self.lengths(text), {"lookup": 3})

    def test_braces_in_comments_strings_and_macros_are_ignored(self):
        text = ('int f() {\n  // }\n  const char* s = "}{";\n  char c = \'}\';\n  /* { */\n'
                '#define OPEN {\n  auto r = R"(})";\n  return 1\'000;\n}\nint g() { return 0; }\n')
        self.assertEqual(self.lengths(text), {"f": 9, "g": 1})

    def test_lambdas_belong_to_their_function(self):
        text = "void f() {\n  auto l = [](int v) {\n" + body(4) + "  };\n}\n"
        self.assertEqual(self.lengths(text), {"f": 8})

    def test_the_tree_check_reports_long_files_and_functions(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "src", "core"))
            with open(os.path.join(root, "src", "core", "Long.cpp"), "w") as f:
                f.write("void tooLong() {\n" + body(check_sizes.MAX_FUNCTION_LINES - 1) + "}\n")
                f.write("\n" * check_sizes.MAX_FILE_LINES)
            with open(os.path.join(root, "src", "core", "Short.cpp"), "w") as f:
                f.write("void fits() {\n" + body(check_sizes.MAX_FUNCTION_LINES - 2) + "}\n")
            self.assertEqual(check_sizes.main(["check_sizes.py", root]), 1)
            os.remove(os.path.join(root, "src", "core", "Long.cpp"))
            self.assertEqual(check_sizes.main(["check_sizes.py", root]), 0)


if __name__ == "__main__":
    unittest.main()
