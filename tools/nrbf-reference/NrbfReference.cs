// Writes the reference MS-NRBF files our serializer is checked against, using the .NET binary formatter.
// The save classes mirror the game's record exactly: same names, field order and types.
using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class GunData
{
    public int watchedAds;
    public int GunId;
    public int Damageupgradecount;
    public int clipsizeupgradecount;
    public int AmmoPackupgradeCount;
    public int ZoomupgradeCount;
    public int Stabilityupgradecount;
    public int Rangeupgradecount;
    public int Reloadtimeupgradecount;
    public bool unlocked;
}

[Serializable]
public class GameData
{
    public int balance;
    public int Diamonds;
    public int levelsUnlocked;
    public int selectedGun;
    public int equipedGun;
    public float huntingRecord;
    public float survivalRecord;
    public int huntingWatchedAds;
    public int survivalWatchedAds;
    public int DamageUpgradeCount;
    public int maxclipsizeupgrade;
    public int maxAmmoPackupgrade;
    public int maxZoomupgrade;
    public int maxDamageUpgrade;
    public int maxStabilityUpgrade;
    public int maxRangeUpgrade;
    public int maxReloadTimeUpgrade;
    public GunData[] carData;

    public GameData()
    {
        balance = 100;
        Diamonds = 1;
        levelsUnlocked = 1;
        selectedGun = 0;
        equipedGun = 0;
        huntingRecord = 0;
        survivalRecord = 0;
        huntingWatchedAds = 0;
        survivalWatchedAds = 0;
        maxclipsizeupgrade = 3;
        maxAmmoPackupgrade = 3;
        maxZoomupgrade = 3;
        maxDamageUpgrade = 3;
        maxStabilityUpgrade = 3;
        maxRangeUpgrade = 3;
        maxReloadTimeUpgrade = 3;
        carData = new GunData[5];
        InitializeCarNames();
    }

    public void InitializeCarNames()
    {
        for (int i = 0; i < carData.Length; i++) carData[i] = new GunData();
        carData[0].unlocked = true;
    }
}

// A small general graph: strings, nulls, a shared object, nested references and null runs in arrays.
[Serializable]
public class Node
{
    public string label;
    public int weight;
    public Node next;
}

[Serializable]
public class Graph
{
    public bool flag;
    public float ratio;
    public string title;
    public string missing;
    public Node first;
    public Node again;
    public Node[] nodes;
    public object[] mixed;
    public Node nothing;
}

public static class NrbfReference
{
    // Every field differs from its default and from the others, so a swapped or skipped member shows.
    static GameData Changed()
    {
        var d = new GameData();
        d.balance = 123456;
        d.Diamonds = 78;
        d.levelsUnlocked = 30;
        d.selectedGun = 2;
        d.equipedGun = 4;
        d.huntingRecord = 12.5f;
        d.survivalRecord = 345.25f;
        d.huntingWatchedAds = 2;
        d.survivalWatchedAds = 1;
        d.DamageUpgradeCount = 7;
        d.maxclipsizeupgrade = 4;
        d.maxAmmoPackupgrade = 5;
        d.maxZoomupgrade = 6;
        d.maxDamageUpgrade = 8;
        d.maxStabilityUpgrade = 9;
        d.maxRangeUpgrade = 10;
        d.maxReloadTimeUpgrade = 11;
        for (int i = 0; i < 5; i++)
        {
            GunData g = d.carData[i];
            int b = 100 * (i + 1);
            g.watchedAds = b + 1;
            g.GunId = b + 2;
            g.Damageupgradecount = b + 3;
            g.clipsizeupgradecount = b + 4;
            g.AmmoPackupgradeCount = b + 5;
            g.ZoomupgradeCount = b + 6;
            g.Stabilityupgradecount = b + 7;
            g.Rangeupgradecount = b + 8;
            g.Reloadtimeupgradecount = b + 9;
            g.unlocked = i % 2 == 1;
        }
        return d;
    }

    static Graph SampleGraph()
    {
        var tail = new Node { label = "tail", weight = -7 };
        var head = new Node { label = "h\u00e9ad", weight = 1, next = tail };
        var g = new Graph { flag = true, ratio = -0.1f, title = "Longshot", missing = null, first = head, again = head };
        g.nodes = new Node[] { null, tail, null, null, new Node { label = "solo", weight = 3 } };
        var mixed = new object[300];
        mixed[0] = new Node { label = "m", weight = 9 };
        mixed[299] = head;
        g.mixed = mixed;
        return g;
    }

    static void Write(string dir, string name, object graph)
    {
        using (var f = File.Create(Path.Combine(dir, name))) new BinaryFormatter().Serialize(f, graph);
    }

    public static int Main(string[] args)
    {
        string dir = args.Length > 0 ? args[0] : ".";
        string assembly = typeof(GameData).Assembly.GetName().Name;
        if (assembly == "Assembly-CSharp")
        {
            Write(dir, "gamedata-default.bin", new GameData());
            Write(dir, "gamedata-changed.bin", Changed());
            Write(dir, "graph.bin", SampleGraph());
        }
        else
        {
            Write(dir, "gamedata-other-library.bin", Changed());
        }
        return 0;
    }
}
