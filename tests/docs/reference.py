#!/usr/bin/env python3
"""The reference of the installed headers leaves no public name unexplained.

Runs doxygen with the docs target's configuration, into a scratch folder, and
fails on:
- any warning: an undocumented class, function, field (protected ones
  included), typedef, constant or macro, or a comment doxygen cannot read;
- an installed header without a file comment: doxygen says nothing of the
  macros and other global names of an undocumented file;
- a name with no text at all in doxygen's XML: enumerators above all, for which
  doxygen 1.9 warns nothing.
Then it builds the docs target with the README's command, as printed, and
looks for the HTML where the README says it lies.

    reference.py DOXYGEN DOXYFILE README BINARY_DIR HEADER...
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def described(element):
    """Whether the element has a brief or detailed description with any text."""
    for tag in ("briefdescription", "detaileddescription", "inbodydescription"):
        part = element.find(tag)
        if part is not None and "".join(part.itertext()).strip():
            return True
    return False


def run_doxygen(doxygen, doxyfile, out):
    with open(doxyfile, encoding="utf-8") as f:
        config = f.read()
    # Later settings win: the same configuration, written elsewhere, with the
    # XML the checks below read.
    config += "\n".join(
        [
            "",
            f'OUTPUT_DIRECTORY = "{out}"',
            f'WARN_LOGFILE = "{out}/warnings.log"',
            "GENERATE_HTML = NO",
            "GENERATE_XML = YES",
            "XML_PROGRAMLISTING = NO",
            "QUIET = YES",
            "",
        ]
    )
    done = subprocess.run([doxygen, "-"], input=config, text=True, capture_output=True,
                          cwd=os.path.dirname(os.path.abspath(doxyfile)))
    if done.returncode != 0:
        sys.exit(f"FAIL: doxygen exited with {done.returncode}\n{done.stdout}{done.stderr}")
    with open(os.path.join(out, "warnings.log"), encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip()]


def undescribed_names(xml_dir):
    """Every compound and member of doxygen's XML without a description."""
    missing = []
    index = ET.parse(os.path.join(xml_dir, "index.xml")).getroot()
    for compound in index.findall("compound"):
        if compound.get("kind") in ("page", "dir"):
            continue
        root = ET.parse(os.path.join(xml_dir, compound.get("refid") + ".xml")).getroot()
        for definition in root.iter("compounddef"):
            # Names doxygen only heard of (std, from a base class) have no place
            # in the headers.
            location = definition.find("location")
            if location is None or location.get("file") == "[generated]":
                continue
            name = definition.findtext("compoundname")
            # The guides beside the headers are pages, not names.
            if definition.get("kind") == "file" and name.endswith(".md"):
                continue
            if not described(definition):
                missing.append(f"{definition.get('kind')} {name}")
            for member in definition.iter("memberdef"):
                # The XML lists private members too; they are no public name.
                if member.get("prot") == "private":
                    continue
                member_name = f"{name}::{member.findtext('name')}"
                if not described(member):
                    missing.append(f"{member.get('kind')} {member_name}")
                for value in member.findall("enumvalue"):
                    if not described(value):
                        missing.append(f"enumerator {member_name}::{value.findtext('name')}")
    return sorted(set(missing))


def documented_files(xml_dir):
    index = ET.parse(os.path.join(xml_dir, "index.xml")).getroot()
    names = set()
    for compound in index.findall("compound"):
        if compound.get("kind") != "file":
            continue
        root = ET.parse(os.path.join(xml_dir, compound.get("refid") + ".xml")).getroot()
        definition = root.find("compounddef")
        if definition is not None and described(definition):
            names.add(definition.findtext("compoundname"))
    return names


def build_as_the_readme_says(readme, binary_dir):
    """Runs the README's docs command in a folder where build is the build tree."""
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    command = re.search(r"`(cmake --build build --target docs)`", text)
    if not command:
        return ["the README does not say how to build the reference (cmake --build build --target docs)"]
    page = re.search(r"`(build/docs/html/index\.html)`", text)
    if not page:
        return ["the README does not say where the reference lies (build/docs/html/index.html)"]
    with tempfile.TemporaryDirectory() as top:
        os.symlink(os.path.abspath(binary_dir), os.path.join(top, "build"))
        done = subprocess.run(command.group(1), shell=True, cwd=top, text=True, capture_output=True)
        output = done.stdout + done.stderr
        if done.returncode != 0:
            return [f"'{command.group(1)}' failed:\n{output}"]
        if "warning:" in output:
            return [f"'{command.group(1)}' printed warnings:\n{output}"]
        for name in (page.group(1), "build/docs/html/classvexlor_1_1TVexlor.html"):
            if not os.path.isfile(os.path.join(top, name)):
                return [f"'{command.group(1)}' made no {name}"]
    return []


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    doxygen, doxyfile, readme, binary_dir = sys.argv[1:5]
    headers = sys.argv[5:]
    failures = []
    with tempfile.TemporaryDirectory() as out:
        warnings = run_doxygen(doxygen, doxyfile, out)
        if warnings:
            failures.append("doxygen's warnings:\n  " + "\n  ".join(warnings))
        xml_dir = os.path.join(out, "xml")
        files = documented_files(xml_dir)
        without = sorted(os.path.basename(h) for h in headers if os.path.basename(h) not in files)
        if without:
            failures.append("installed headers without a file comment (@file): " + ", ".join(without))
        missing = undescribed_names(xml_dir)
        if missing:
            failures.append("names without a description:\n  " + "\n  ".join(missing))
    failures += build_as_the_readme_says(readme, binary_dir)
    if failures:
        print("FAIL: the reference is incomplete", file=sys.stderr)
        for failure in failures:
            print(failure, file=sys.stderr)
        sys.exit(1)
    print(f"the reference documents every public name of the {len(headers)} installed headers")


if __name__ == "__main__":
    main()
