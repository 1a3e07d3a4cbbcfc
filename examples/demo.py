"""Placeholder main job until the wind study lands."""
import brantel

print("brantel", brantel.__name__)
