"""Default copies of the two configuration documents (used until the content server sends newer ones)."""
import json


def pictures():
    return []


def text_files():
    normal = {"app_version": "V1.0.7"}
    activity = {"rating_guide": {"minDays": 2, "minAct": 6, "minLevels": 15}}
    return [("config/normalconfig.json", json.dumps(normal, indent=2) + "\n"),
            ("config/activityconfig.json", json.dumps(activity, indent=2) + "\n")]
